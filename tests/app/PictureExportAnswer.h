#pragma once
// Answers the picture export dialog the next export action opens: every page
// of the project into a folder, no folder window afterwards, then OK.
#include "ui/controls/QxModalWatch.h"
#include "ui/export/FormExportImage.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <functional>

inline void AnswerPictureExportOfAllPages(const QString& folder, std::function<void()> afterOk = {})
{
    QxComsTest::AnswerModal<TFrm_ExportImage>([folder, afterOk](TFrm_ExportImage& form) {
        QTest::mouseClick(form.RadioButton_AllProject, Qt::LeftButton);
        form.edt_FilePath->clear();
        QTest::keyClicks(form.edt_FilePath, folder);
        if (form.chk_OpenFolder->isChecked())
            QTest::mouseClick(form.chk_OpenFolder, Qt::LeftButton);
        QTest::mouseClick(form.ButtonOK(), Qt::LeftButton);
        if (afterOk)
            afterOk();
    });
}
