// quill-pinyin <Unihan_Readings.txt[.bz2]> <output.cpp>
//
// Turns the Mandarin readings of the Unicode Character Database's Unihan readings into the
// table compiled into the program: for every Han character its toneless readings ("hang",
// "xing"), ü written "v" as it is typed. Every field of Mandarin readings counts (kMandarin,
// kHanyuPinyin, kHanyuPinlu, kXHC1983, kTGHZ2013), so that a simplified character, which some
// dictionaries leave out, still has all its readings (长: chang and zhang).

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTextStream>

#include <cstdio>

namespace {

QByteArray readText(const QString &path)
{
    if (path.endsWith(QLatin1String(".bz2"))) {
        QProcess bzip2;
        bzip2.start(QStringLiteral("bzip2"), {QStringLiteral("-dc"), path});
        if (!bzip2.waitForFinished(120000) || bzip2.exitStatus() != QProcess::NormalExit
            || bzip2.exitCode() != 0)
            return {};
        return bzip2.readAllStandardOutput();
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

// "zhǎng" -> "zhang", "lǘ" -> "lv"; empty when the reading holds anything but letters.
QString toneless(const QString &reading)
{
    QString out;
    for (const QChar c : reading.normalized(QString::NormalizationForm_D)) {
        if (c == QChar(0x0308)) { // the diaeresis of ü
            if (!out.endsWith(QLatin1Char('u')))
                return {};
            out.back() = QLatin1Char('v');
        } else if (c.category() == QChar::Mark_NonSpacing) {
            continue; // a tone mark
        } else if (c >= QLatin1Char('a') && c <= QLatin1Char('z')) {
            out.append(c);
        } else {
            return {};
        }
    }
    return out;
}

const QSet<QString> &readingFields()
{
    static const QSet<QString> fields {QStringLiteral("kMandarin"), QStringLiteral("kHanyuPinyin"),
        QStringLiteral("kHanyuPinlu"), QStringLiteral("kXHC1983"), QStringLiteral("kTGHZ2013")};
    return fields;
}

// The readings of one field's value: "20811.060:háng,xìng", "xíng(2943) háng(218)", "zhǎng".
QStringList readingsOf(const QString &value)
{
    static const QRegularExpression count(QStringLiteral("\\(\\d+\\)$"));
    QStringList out;
    for (QString token : value.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (const qsizetype colon = token.indexOf(QLatin1Char(':')); colon >= 0)
            token = token.mid(colon + 1);
        token.remove(count);
        for (const QString &reading : token.split(QLatin1Char(','), Qt::SkipEmptyParts))
            if (const QString plain = toneless(reading.trimmed().toLower()); !plain.isEmpty())
                out.append(plain);
    }
    return out;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: quill-pinyin <Unihan_Readings.txt[.bz2]> <output.cpp>\n");
        return 2;
    }
    const QByteArray text = readText(QString::fromLocal8Bit(argv[1]));
    if (text.isEmpty()) {
        std::fprintf(stderr, "quill-pinyin: %s could not be read\n", argv[1]);
        return 1;
    }

    // Code point -> readings, kMandarin's first (the usual one), each once.
    QMap<char32_t, QStringList> readings;
    for (const QByteArray &line : text.split('\n')) {
        if (!line.startsWith("U+"))
            continue;
        const QList<QByteArray> fields = line.split('\t');
        if (fields.size() < 3 || !readingFields().contains(QString::fromLatin1(fields[1])))
            continue;
        bool ok = false;
        const auto codePoint = char32_t(fields[0].mid(2).toUInt(&ok, 16));
        if (!ok)
            continue;
        QStringList &list = readings[codePoint];
        const QStringList found = readingsOf(QString::fromUtf8(fields[2]).trimmed());
        for (const QString &r : found) {
            if (list.contains(r))
                continue;
            if (fields[1] == "kMandarin")
                list.prepend(r);
            else
                list.append(r);
        }
    }
    readings.removeIf([](const auto &entry) { return entry.value().isEmpty(); });
    if (readings.size() < 20000) {
        std::fprintf(
            stderr, "quill-pinyin: only %lld characters with readings\n", qlonglong(readings.size()));
        return 1;
    }

    QStringList syllables;
    for (const QStringList &list : readings)
        for (const QString &r : list)
            if (!syllables.contains(r))
                syllables.append(r);
    syllables.sort();
    QHash<QString, int> syllableIndex;
    for (int i = 0; i < syllables.size(); ++i)
        syllableIndex.insert(syllables[i], i);

    QFile out(QString::fromLocal8Bit(argv[2]));
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text)) {
        std::fprintf(stderr, "quill-pinyin: %s could not be written\n", argv[2]);
        return 1;
    }
    QTextStream s(&out);
    s << "// Made by quill-pinyin from the Unihan readings; do not edit.\n"
         "#include \"storage/PinyinTable.h\"\n\n"
         "namespace Pinyin::Table {\n\n"
         "const char *const Syllables[] = {";
    for (int i = 0; i < syllables.size(); ++i)
        s << (i % 12 ? " " : "\n    ") << '"' << syllables[i] << "\",";
    s << "\n};\nconst int SyllableCount = " << syllables.size() << ";\n\n";

    s << "const std::uint16_t Readings[] = {";
    int at = 0;
    QList<int> firsts;
    for (const QStringList &list : readings) {
        firsts.append(at);
        for (const QString &r : list) {
            s << (at % 16 ? " " : "\n    ") << syllableIndex.value(r) << ',';
            ++at;
        }
    }
    s << "\n};\n\n";

    s << "const Character Characters[] = {";
    int i = 0;
    for (auto it = readings.cbegin(); it != readings.cend(); ++it, ++i)
        s << (i % 6 ? " " : "\n    ") << "{0x" << QString::number(it.key(), 16) << ", " << firsts[i] << ", "
          << it.value().size() << "},";
    s << "\n};\nconst int CharacterCount = " << readings.size() << ";\n\n"
      << "} // namespace Pinyin::Table\n";
    return s.status() == QTextStream::Ok && out.flush() ? 0 : 1;
}
