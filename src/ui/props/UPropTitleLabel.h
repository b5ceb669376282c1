#pragma once
// The title of a property row. The title column has a fixed width and many
// translated titles are longer: a title that does not fit ends in an
// ellipsis and shows in full as the label's tooltip, instead of being cut in
// the middle of a word with nothing to say what it was.
#include <QLabel>

class TPropTitleLabel : public QLabel {
public:
    explicit TPropTitleLabel(QWidget* parent);

    const QString& Title() const { return FTitle; }
    void SetTitle(const QString& title);
    // Whether the title is shown shortened.
    bool IsElided() const { return text() != FTitle; }

    // The label may be narrower than its title: the ellipsis takes over.
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void ShowFitting();

    QString FTitle;
};
