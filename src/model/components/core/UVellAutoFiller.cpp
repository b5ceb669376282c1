/*
 * Serves random sample text from one process-wide list, which the first request reads from disk
 * and later requests reuse. SetParagraphs fills the same store, so a list set before the first
 * request keeps the file from being read at all.
 */
#include "model/components/core/UVellAutoFiller.h"

#include "base/options/UAppFolders.h"

#include <QFile>
#include <QRandomGenerator>

#include <optional>

namespace {

// An unset optional means not read yet; a set but empty list is a finished read, so a missing file
// is not tried again.
std::optional<QStringList>& ParagraphStore()
{
    static std::optional<QStringList> store;
    return store;
}

} // namespace

QStringList TVellAutoFillTexter::LoadParagraphs(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    QStringList result;
    for (const QString& line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
        const QString paragraph = line.trimmed();
        if (!paragraph.isEmpty())
            result << paragraph;
    }
    return result;
}

const QStringList& TVellAutoFillTexter::Paragraphs()
{
    auto& store = ParagraphStore();
    if (!store)
        store = LoadParagraphs(GetDatFolder() + QStringLiteral("/paraDemo.dat"));
    return *store;
}

void TVellAutoFillTexter::SetParagraphs(const QStringList& paragraphs)
{
    ParagraphStore() = paragraphs;
}

QString TVellAutoFillTexter::MakeText()
{
    const QStringList& paragraphs = Paragraphs();
    if (paragraphs.isEmpty())
        return {};
    const int index = int(QRandomGenerator::global()->bounded(int(paragraphs.size())));
    return paragraphs[index] + QStringLiteral("\r\n");
}
