#pragma once
// The export-tree dialog: the whole page tree or the project tree's
// selection as a tree-view or mind-map picture, or as text, CSV, HTML,
// Markdown or XML, with a live preview of exactly what is written.
#include "model/mindmap/UPageTreeDiagram.h"
#include "model/mindmap/UPageTreeTextExport.h"

#include <QDialog>

#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QScrollArea;
class QStackedWidget;
class TQxComboColorBox;
class TVellAbstractDocument;

enum class TExportKind { etTreeViewImage, etMindMapImage, etText, etCsv, etHtml, etMarkDown, etXML };

class TFrm_ExportTree : public QDialog {
    Q_OBJECT

public:
    explicit TFrm_ExportTree(QWidget* parent = nullptr);
    ~TFrm_ExportTree() override;

    // The document, its name (the proposed file name) and the first node
    // selected in the project tree (null for none).
    void SetProject(TVellAbstractDocument& document, const QString& projectName,
                    std::function<TVellAbstractNode*()> selection);

    // What the preview shows for the selected kind.
    TExportKind Kind() const;
    const UVellDiagram::TPageTreeDiagram& Diagram() const { return FDiagram; }
    QString ProposedFileName() const;
    void DoExport();

    QListWidget* KindList() const { return FKinds; }
    QRadioButton* SelectionScope() const { return FScopeSel; }
    QRadioButton* WholeScope() const { return FScopeWhole; }
    QCheckBox* ShowHiddenBox() const { return FShowHidden; }
    TQxComboColorBox* BackgroundColorBox() const { return FBackgroundColor; }
    QCheckBox* ShowBackgroundBox() const { return FShowBackground; }
    QCheckBox* GradientBox() const { return FGradient; }
    QComboBox* ThemeBox() const { return FTheme; }
    QCheckBox* OpenFolderBox() const { return FOpenFolder; }
    QCheckBox* OpenFileBox() const { return FOpenFile; }
    QPushButton* ExportButton() const { return FExport; }

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    class TDiagramPreview;
    const TVellAbstractNode* ExportRoot() const;
    void UpdateDemo();
    void ApplyPictureOptions();
    void StoreChoices();

    TVellAbstractDocument* FDocument = nullptr;
    QString FProjectName;
    std::function<TVellAbstractNode*()> FSelection;
    UVellDiagram::TPageTreeDiagram FDiagram;
    QString FText;
    bool FShown = false;

    QListWidget* FKinds;
    QLabel* FInfo;
    QStackedWidget* FPreview;
    QScrollArea* FDiagramArea;
    TDiagramPreview* FDiagramView;
    QPlainTextEdit* FTextView;
    QWidget* FPictureOptions;
    QLabel* FBackgroundLabel;
    TQxComboColorBox* FBackgroundColor;
    QCheckBox* FShowBackground;
    QComboBox* FTheme;
    QCheckBox* FGradient;
    QRadioButton* FScopeWhole;
    QRadioButton* FScopeSel;
    QCheckBox* FOpenFolder;
    QCheckBox* FOpenFile;
    QCheckBox* FShowHidden;
    QPushButton* FExport;
    QPushButton* FClose;
};
