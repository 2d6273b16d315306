/*
 * Turns a report template and a set of bound rows into a prepared report that preview and PDF
 * output then draw. ReportEngine loads the template from a file or from JSON text and takes its
 * rows from a query or a ReportRows object. prepare() checks that the fields exist, runs the
 * single-row look-ups and asks the value provider for named values. It also works out captions,
 * percent magnitudes and column totals, then paginates, and keeps the result as a PreparedReport
 * whose resolve, block, rowTexts and rowEmphasized produce cell texts on demand. The calls go
 * load, bind, set the optional provider, prepare, then preview or savePdf; preview does nothing
 * and savePdf fails until prepare succeeds. PrintReport runs that sequence for callers.
 */
#include "printing/ReportEngine.h"

#include "platform/DesktopSeams.h"
#include "storage/PublicFunction.h"
#include "storage/ShareDM.h"

#include <QFileInfo>
#include <QHash>
#include <QPrinter>

#include <cmath>

QString FormatReportValue(const QVariant &value, ReportFormat format)
{
    if (value.isNull())
        return {};
    const QString text = value.toString();
    switch (format) {
    case ReportFormat::Money:
    case ReportFormat::Percent: {
        bool ok = false;
        const double d = value.toDouble(&ok);
        return ok && !text.trimmed().isEmpty() ? RoundMoney(d) : text;
    }
    case ReportFormat::Integer: {
        bool ok = false;
        const double d = value.toDouble(&ok);
        return ok && !text.trimmed().isEmpty() ? QString::number(qint64(std::llround(d))) : text;
    }
    case ReportFormat::Date: {
        const QDate date = DateFromStored(value);
        return date.isValid() ? ShortDateText(date) : text;
    }
    case ReportFormat::Text:
        break;
    }
    // A whole amount stored as a float reads without its ".0".
    if (value.typeId() == QMetaType::Double)
        return QString::number(value.toDouble(), 'g', 15);
    return text;
}

namespace {

QString percentText(double share)
{
    // The share is shown in percent with one decimal: 0.12345 gives 123.45, which rounds to 123
    // and then 12.3, so "12.3%"; a share of 1.0 gives "100%".
    return QString::number(std::round(share * 1000.0) / 10.0, 'g', 15) + QLatin1Char('%');
}

// "today" works without a session. "user" and "ledger" need the shared data module and are empty
// without it, and any other name gives empty text.
QString systemValue(const QString &name)
{
    if (name == QLatin1String("today"))
        return ShortDateText(Platform::Today());
    if (!ShareDataModule)
        return {};
    if (name == QLatin1String("user"))
        return Session().CurrentUser;
    if (name == QLatin1String("ledger"))
        return Session().LedgerCaption;
    return {};
}

} // namespace

// ---------------------------------------------------------------------------------------------
// ReportEngine

bool ReportEngine::loadTemplate(const QString &filePath, QString *error)
{
    // The path is kept even when loading fails, so prepare and savePdf can still name the file in
    // their messages.
    path = filePath;
    loaded = LoadReportTemplate(filePath, &tmpl, &loadError);
    if (!loaded && error)
        *error = loadError;
    return loaded;
}

// Works like loadTemplate but parses JSON already in memory. filePath only names the template for
// messages and for the prepared report.
bool ReportEngine::loadTemplateText(const QByteArray &json, const QString &filePath, QString *error)
{
    path = filePath;
    loaded = ParseReportTemplate(json, filePath, &tmpl, &loadError);
    if (!loaded && error)
        *error = loadError;
    return loaded;
}

void ReportEngine::bind(const Query &query)
{
    // A later bind replaces these rows.
    rows = std::make_shared<QueryRows>(query);
}

void ReportEngine::bind(std::shared_ptr<const ReportRows> boundRows)
{
    // Binding a null pointer leaves no rows, which makes prepare fall back to sample rows.
    rows = std::move(boundRows);
}

// The prepared report is cleared, so preview and savePdf cannot use an earlier result.
// alreadyShown records whether the message has already been displayed, which PrintReport checks
// through errorShown. It always returns false, so callers can return its result directly.
bool ReportEngine::fail(const QString &message, QString *error, bool alreadyShown)
{
    shown = alreadyShown;
    report = PreparedReport();
    if (error)
        *error = message;
    return false;
}

bool ReportEngine::prepare(QString *error)
{
    shown = false;
    // A template that was never loaded has an empty loadError, so the missing-file text is
    // reported instead.
    if (!loaded)
        return fail(loadError.isEmpty() ? ReportTexts::missingFile(path) : loadError, error);
    const QString where = ReportTexts::prefix(path);

    // With no rows bound (the designer) the template is shown on sample rows and placeholders.
    const bool sample = !rows;
    std::shared_ptr<const ReportRows> data = rows;
    // Vouchers get one sample row and list templates get sixty.
    if (sample)
        data = std::make_shared<TableRows>(SampleRows(tmpl, tmpl.isVoucher ? 1 : 60));

    // Row fields are checked against sample rows too, so a template that names an unknown field
    // fails in the designer as well.
    for (const QString &field : tmpl.rowFields())
        if (!data->hasColumn(field))
            return fail(
                where + QStringLiteral("字段“") + field + QStringLiteral("”在绑定的数据中不存在"), error);

    // Single-row look-ups, each read once through the shared connection.
    QHash<QString, Query> lookups;
    // Look-ups run only on real data, and each one only once. Each is stored under its lower-cased
    // name, so sources match it regardless of case. A failed query is passed to fail as already
    // shown, so PrintReport does not show the message a second time.
    if (!sample) {
        for (const ReportLookup &l : std::as_const(tmpl.lookups)) {
            Query q;
            const QString message = where + QStringLiteral("查询“") + l.name + QStringLiteral("”失败");
            if (!RunQuery(q, Sql(l.sql), message))
                return fail(message, error, true);
            lookups.insert(l.name.toLower(), q);
        }
        // Each source that reads a look-up must name a column present in that look-up's result.
        for (const TextSource *s : tmpl.sources()) {
            const QString lookup = s->lookupName();
            if (!lookup.isEmpty() && !lookups.value(lookup.toLower()).hasColumn(s->fieldName()))
                return fail(
                    where + QStringLiteral("字段“") + s->name + QStringLiteral("”在查询的结果中不存在"),
                    error);
        }
    }

    PreparedReport r;
    r.path = path;
    r.tmpl = tmpl;
    r.sample = sample;
    r.data = data;
    r.lookups = lookups;
    r.rowTotal = data->rowCount();

    // Named values, each asked once.
    for (const QString &name : tmpl.valueNames()) {
        // The provider is asked once per name. The asked list records a name when there is a
        // provider or the data is real, and the answer is nullopt when the provider gives none.
        // With no answer, sample mode shows the name in 〈〉 and real data shows empty text.
        std::optional<QVariant> answer;
        if (values)
            answer = values(name);
        if (values || !sample)
            r.asked.append({name, answer ? std::optional<QString>(answer->toString()) : std::nullopt});
        r.answers.insert(name,
            answer       ? answer->toString()
                : sample ? QStringLiteral("〈") + name + QStringLiteral("〉")
                         : QString());
    }

    const int count = r.rowTotal;
    // The title and headers of the first block are resolved against row 0.
    r.firstBlock = r.block(0);
    // Voucher captions are the cell labels in row order; vouchers have no percent columns and no
    // totals.
    if (tmpl.isVoucher) {
        for (const auto &cells : tmpl.voucher.rows)
            for (const VoucherCell &cell : cells)
                r.captionTexts.append(cell.source.label);
    } else {
        for (const ReportColumn &c : tmpl.columns)
            r.captionTexts.append(c.caption);
        // Shares of a percent column are of the column's total magnitude, as a pie shows them.
        QStringList percentFields, sumFields;
        for (const ReportColumn &c : tmpl.columns) {
            if (c.format == ReportFormat::Percent)
                percentFields.append(c.field);
            else if (c.total.kind == ReportTotal::Kind::Sum)
                sumFields.append(c.field);
        }
        // Both result lists come back in the same order as the field lists passed in, which the
        // index walks below rely on.
        const QList<double> magnitudes = data->fieldSums(percentFields, true);
        const QList<double> sums = data->fieldSums(sumFields, false);
        r.magnitude = QList<double>(tmpl.columns.size(), 0.0);
        // p advances only on percent columns. Columns [Text, Percent A, Money, Percent B]
        // therefore get magnitudes [0, mA, 0, mB].
        for (qsizetype c = 0, p = 0; c < tmpl.columns.size(); ++c)
            if (tmpl.columns[c].format == ReportFormat::Percent)
                r.magnitude[c] = magnitudes.value(p++);
        // totalTexts gets exactly one entry per column. nextSum steps through sums in the same
        // order sumFields was built, which holds only the non-percent Sum columns. "{}" in the
        // pattern becomes the figure, so "{} rows" with a count of 12 gives "12 rows"; Text totals
        // are copied without replacement.
        if (tmpl.hasTotals()) {
            qsizetype nextSum = 0;
            for (qsizetype c = 0; c < tmpl.columns.size(); ++c) {
                const ReportColumn &col = tmpl.columns[c];
                QString figure;
                switch (col.total.kind) {
                case ReportTotal::Kind::None:
                    r.totalTexts.append(QString());
                    continue;
                case ReportTotal::Kind::Text:
                    r.totalTexts.append(col.total.pattern);
                    continue;
                case ReportTotal::Kind::Count:
                    figure = QString::number(count);
                    break;
                case ReportTotal::Kind::Sum:
                    if (col.format == ReportFormat::Percent) {
                        // Every share of a column with any magnitude adds up to the whole.
                        figure = count > 0 && r.magnitude[c] > 0 ? percentText(1.0) : QString();
                        break;
                    }
                    {
                        const double sum = sums.value(nextSum++);
                        figure = col.format == ReportFormat::Integer
                            ? QString::number(qint64(std::llround(sum)))
                            : RoundMoney(sum);
                    }
                    break;
                }
                r.totalTexts.append(QString(col.total.pattern).replace(QLatin1String("{}"), figure));
            }
        }
    }
    // Footers are resolved against row 0 as well.
    r.footerLeftText = r.resolve(tmpl.footerLeft, 0);
    r.footerRightText = r.resolve(tmpl.footerRight, 0);
    // Pagination runs only after every text above is ready. valid is set last, so a report counts
    // as valid only once it is complete.
    r.pageList = r.paginate(r.paperSize());
    r.valid = true;
    report = std::move(r);
    return true;
}

// Static sources return label and name with no prefix or suffix. An empty value yields the label
// alone, so the prefix and suffix never wrap nothing; otherwise label "No. ", prefix "#" and value
// "42" give "No. #42". A look-up field always reads row 0 of its look-up, whatever row is passed.
// Without data, a row field resolves to empty text.
QString PreparedReport::resolve(const TextSource &s, int row) const
{
    QString value;
    switch (s.kind) {
    case TextSource::Kind::None:
        return {};
    case TextSource::Kind::Static:
        return s.label + s.name;
    case TextSource::Kind::Value:
        value = answers.value(s.name);
        break;
    case TextSource::Kind::System:
        value = systemValue(s.name);
        break;
    case TextSource::Kind::Field:
        if (!s.lookupName().isEmpty()) {
            if (sample)
                value = QStringLiteral("〈") + s.name + QStringLiteral("〉");
            else
                value = FormatReportValue(
                    lookups.value(s.lookupName().toLower()).valueAt(0, s.fieldName()), s.format);
        } else {
            value = FormatReportValue(data ? data->value(row, s.name) : QVariant(), s.format);
        }
        break;
    }
    if (value.isEmpty())
        return s.label;
    return s.label + s.prefix + value + s.suffix;
}

// headerAligns and headerBold run in parallel with headers, index for index.
PreparedReport::Block PreparedReport::block(int row) const
{
    Block b;
    b.title = resolve(tmpl.title, row);
    for (const TextSource &h : tmpl.headers) {
        b.headers.append(resolve(h, row));
        b.headerAligns.append(h.align);
        b.headerBold.append(h.bold);
    }
    return b;
}

// A row outside 0..rowTotal-1, or no data, gives an empty list. Voucher cells drop their labels
// here because captionTexts already carries them. A percent cell shows |value| divided by the
// column magnitude: a value of -30 with a magnitude of 120 gives "25%". A zero magnitude gives
// "0%", and a null value gives empty text.
QStringList PreparedReport::rowTexts(int row) const
{
    QStringList texts;
    if (!data || row < 0 || row >= rowTotal)
        return texts;
    if (tmpl.isVoucher) {
        for (const auto &cells : tmpl.voucher.rows)
            for (const VoucherCell &cell : cells) {
                TextSource unlabelled = cell.source;
                unlabelled.label.clear();
                texts.append(resolve(unlabelled, row));
            }
        return texts;
    }
    texts.reserve(tmpl.columns.size());
    for (qsizetype c = 0; c < tmpl.columns.size(); ++c) {
        const ReportColumn &col = tmpl.columns[c];
        const QVariant v = data->value(row, col.field);
        if (col.format == ReportFormat::Percent) {
            const double share = magnitude.value(c) > 0 ? std::fabs(v.toDouble()) / magnitude[c] : 0;
            texts.append(v.isNull() ? QString() : percentText(share));
        } else {
            texts.append(FormatReportValue(v, col.format));
        }
    }
    return texts;
}

// The value's text must match one of the emphasis values exactly; vouchers are never emphasized.
bool PreparedReport::rowEmphasized(int row) const
{
    return !tmpl.isVoucher && !tmpl.emphasisField.isEmpty() && data
        && tmpl.emphasisValues.contains(data->value(row, tmpl.emphasisField).toString());
}

void ReportEngine::preview(QWidget *parent) const
{
    if (report.isValid())
        Platform::PreviewReport(report, parent);
}

// Fails with a message both while no valid report is prepared and when the PDF cannot be written.
bool ReportEngine::savePdf(const QString &filePath, QString *error) const
{
    if (!report.isValid()) {
        if (error)
            *error = ReportTexts::prefix(path) + QStringLiteral("报表尚未准备好");
        return false;
    }
    if (!Platform::WritePdf(report, filePath)) {
        if (error)
            *error = QStringLiteral("PDF 文件无法写入：") + filePath;
        return false;
    }
    return true;
}

// ---------------------------------------------------------------------------------------------

QString ReportTemplatePath(const QString &fileName)
{
    // The program directory is joined without a separator, so it must end with one. Without the
    // shared data module the path is just "Frf/" plus the file name.
    const QString dir = ShareDataModule ? Session().ProgramDir : QString();
    return dir + QStringLiteral("Frf/") + fileName;
}

QString ListTemplatePath(const QString &portraitFile, const QString &otherFile)
{
    // When the print-type setting is unset, the default equals the portrait value, so the portrait
    // file is chosen.
    const QString portrait = QStringLiteral("纵向打印");
    return ReportTemplatePath(
        ReadSetting(Settings::PrintType, portrait) == portrait ? portraitFile : otherFile);
}

bool PrintReport(const QString &templatePath, const Query &rows, ReportValueProvider values, QWidget *parent)
{
    return PrintReport(templatePath, std::make_shared<QueryRows>(rows), std::move(values), parent);
}

bool PrintReport(const QString &templatePath, std::shared_ptr<const ReportRows> rows,
    ReportValueProvider values, QWidget *parent)
{
    // The load result is not checked here; prepare reports a failed load. errorShown keeps a
    // message that was already displayed from appearing twice.
    ReportEngine engine;
    engine.loadTemplate(templatePath);
    engine.bind(std::move(rows));
    engine.setValueProvider(std::move(values));
    QString error;
    if (!engine.prepare(&error)) {
        if (!engine.errorShown())
            Platform::ShowMessage(error);
        return false;
    }
    engine.preview(parent);
    return true;
}
