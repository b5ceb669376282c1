/*
 * Shows TFrmLanguageStringError with two missing keys and checks its texts, its layout from title
 * to memo to button, and that OK accepts and closes it. The error text is set before the form is
 * shown, and the memo is read back line by line.
 */
#include "ui/controls/FormLanguageStringError.h"

#include "common/TestSupport.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Returns an empty list when the memo is not found, so a comparison of lines fails instead of
// reading through a null pointer.
QStringList MemoLines(const TFrmLanguageStringError& form)
{
    const auto* memo = form.findChild<QPlainTextEdit*>("Memo_Error");
    return memo ? memo->toPlainText().split('\n') : QStringList{};
}

TEST(FormLanguageStringError, ShowsOneMissingKeyPerLineUnderItsTitle)
{
    TFrmLanguageStringError form;
    form.SetErrorText("Keyword: Yes is missing\r\nKeyword: ProxyCaption is missing\r\n");
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));

    EXPECT_EQ(QSize(500, 300), form.size());
    EXPECT_EQ("String resource is missing", form.windowTitle());
    const auto* title = form.findChild<QLabel*>("Lab_Title");
    ASSERT_NE(nullptr, title);
    EXPECT_EQ("Failed to load Plotvane string resource as the following resource is missing:", title->text());
    // The text ends with a line break, yet no empty third line may appear.
    EXPECT_EQ((QStringList{"Keyword: Yes is missing", "Keyword: ProxyCaption is missing"}), MemoLines(form));
    const auto* memo = form.findChild<QPlainTextEdit*>("Memo_Error");
    EXPECT_TRUE(memo->isReadOnly());
    EXPECT_LT(title->geometry().bottom(), memo->geometry().top());

    const auto* ok = form.findChild<QPushButton*>("Btn_Ok");
    ASSERT_NE(nullptr, ok);
    EXPECT_EQ("OK", ok->text());
    EXPECT_EQ(QSize(80, 28), ok->size());
    EXPECT_GT(ok->geometry().left(), form.width() / 2);
    EXPECT_GT(ok->geometry().top(), memo->geometry().bottom());

    TestSupport::SaveImageForReview(form.grab().toImage(), "FormLanguageStringError");

    // Showing again does not repeat the lines.
    form.hide();
    form.show();
    EXPECT_EQ(2, MemoLines(form).size());

    // The cast is needed because ok points to a const button while mouseClick takes a mutable
    // widget.
    QTest::mouseClick(const_cast<QPushButton*>(ok), Qt::LeftButton);
    EXPECT_EQ(QDialog::Accepted, form.result());
    EXPECT_FALSE(form.isVisible());
}

} // namespace
