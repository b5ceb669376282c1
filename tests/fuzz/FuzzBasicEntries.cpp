// The entries of the readers below the component layer.
#include "FuzzEntries.h"

#include "FuzzSupport.h"

#include "base/core/FileReader.h"
#include "base/core/MemIniFile.h"
#include "base/core/TextCoding.h"
#include "base/options/UOptionsMigration.h"
#include "base/options/UPlotvaneOptions.h"
#include "base/options/UPlotvaneOptionsFile.h"
#include "platform/fmx/TPathData.h"
#include "RequestFields.h"

#include <QApplication>
#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

namespace FuzzEntries {

namespace {

void WriteScratchFile(const QString& fileName, const QByteArray& bytes)
{
    QFile file(fileName);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(bytes);
}

} // namespace

void OptionsEntry(const uint8_t* data, size_t size)
{
    const QByteArray bytes = Bytes(data, size);
    Quietly([&] { ReadAppOptionText(bytes); });
    // The bytes as the options file of an older version, migrated into the
    // current file at start-up, which is then read as the program reads it.
    Quietly([&] {
        // A folder of its own each time: a damaged file is kept aside beside it.
        const QTemporaryDir scratch;
        const QString folder = scratch.path();
        WriteScratchFile(folder + QStringLiteral("/options.vko"), bytes);
        if (NeedsOptionsMigration(folder))
            MigrateOldOptions(folder);
        LoadAppOptionFile(folder + QStringLiteral("/options2.vko"));
        // And as the current file itself.
        WriteScratchFile(folder + QStringLiteral("/current.vko"), bytes);
        LoadAppOptionFile(folder + QStringLiteral("/current.vko"));
    });
}

void IniEntry(const uint8_t* data, size_t size)
{
    const QByteArray bytes = Bytes(data, size);
    Quietly([&] {
        QBuffer buffer;
        buffer.setData(bytes);
        buffer.open(QIODevice::ReadOnly);
        TMemoryIniFile ini;
        ini.ReadFromStream(buffer);
        QStringList sections;
        ini.ReadSections(sections);
        for (const QString& section : sections) {
            QStringList names;
            ini.ReadSection(section, names);
            QStringList subSections;
            ini.ReadSubSections(section, subSections, true);
            for (const QString& name : names) {
                ini.ReadInteger(section, name, 0);
                ini.ReadFloat(section, name, 0);
                ini.ReadTime(section, name, QTime());
            }
        }
        QBuffer out;
        out.open(QIODevice::WriteOnly);
        ini.WriteToStream(out);
    });
    Quietly([&] {
        TProperties properties;
        QBuffer buffer;
        buffer.setData(bytes);
        buffer.open(QIODevice::ReadOnly);
        properties.LoadFromStream(buffer);
    });
}

void PathDataEntry(const uint8_t* data, size_t size)
{
    Quietly([&] {
        std::optional<Fmx::TPathData> path = Fmx::TPathData::Parse(QString::fromUtf8(Bytes(data, size)));
        if (!path)
            return;
        path->GetBounds();
        QImage image(16, 16, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.drawPath(path->Path());
    });
}

void UrlDecodeEntry(const uint8_t* data, size_t size)
{
    const QByteArray bytes = Bytes(data, size);
    Quietly([&] {
        const QString decoded = URLDecodeSafe(QString::fromUtf8(bytes));
        URLDecodeSafe(URLEncodeSafe(decoded));
        PlvService::TRequestFields::DecodeComponent(bytes.toStdString());
    });
}

// The address, the content type and the body, each ended by a line break.
void ServiceEntry(const uint8_t* data, size_t size)
{
    const QByteArray bytes = Bytes(data, size);
    Quietly([&] {
        const qsizetype first = bytes.indexOf('\n');
        const qsizetype second = first < 0 ? -1 : bytes.indexOf('\n', first + 1);
        const std::string target = bytes.left(first < 0 ? bytes.size() : first).toStdString();
        const std::string type = first < 0 ? std::string() : bytes.mid(first + 1, second < 0 ? -1 : second - first - 1).toStdString();
        const std::string body = second < 0 ? std::string() : bytes.mid(second + 1).toStdString();
        const auto fields = PlvService::TRequestFields::FromParts(target, type, body);
        fields.SignedPairs();
        fields.Token();
        fields.Value(QStringLiteral("sign"));
    });
}

void Prepare()
{
    static bool prepared = false;
    if (prepared)
        return;
    prepared = true;
    // Qt's warnings about bad input (seeks past a buffer's end) would cost
    // most of each run's time.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    if (!QCoreApplication::instance()) {
        // Logs and settings go to a folder of their own, never the user's.
        static QTemporaryDir sandbox;
        for (const char* name : {"HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME"})
            qputenv(name, sandbox.path().toLocal8Bit());
        qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "plotvane-fuzz";
        static char* argv[] = {name, nullptr};
        static QApplication app(argc, argv);
    }
}

} // namespace FuzzEntries
