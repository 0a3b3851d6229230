#include "listings/ListagemResumida.h"

#include "core/BrFormat.h"
#include "platform/textprinter/TextPrinter.h"

#include <QLocale>
#include <QMap>

#include <algorithm>

namespace listings {

using textprinter::TextFont;

namespace {
const TextFont kFont = TextFont::compressed17();
QString rule(int n = 136) { return QString(n, u'-'); }
}  // namespace

void ListagemResumida::configure(textprinter::TextPrinter& printer)
{
    printer.setPageLength(66);
    printer.setColumns(136);
    printer.setLinesPerInch(6);
    printer.setDefaultPitch(textprinter::Pitch::Cpi17);
    printer.setTransliterate(true);
    printer.setTitle(QStringLiteral("Listagem dos Funcionários"));
}

void ListagemResumida::header(int page)
{
    p_.print(1, 1, rule(), kFont);
    p_.printCentered(2, 68, QStringLiteral("LISTAGEM DOS FUNCIONARIOS RESUMIDA"), kFont);
    p_.printRight(2, 136, now_.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss")), kFont);
    p_.printRight(3, 136, QStringLiteral("Pág.: ") + QString::number(page), kFont);
    p_.print(4, 1, rule(), kFont);
    p_.print(5, 1, QStringLiteral("COD"), kFont);
    p_.print(5, 7, QStringLiteral("Nº REG."), kFont);
    p_.print(5, 16, QStringLiteral("NOME"), kFont);
    p_.print(5, 47, QStringLiteral("STATUS"), kFont);
    p_.printRight(5, 65, QStringLiteral("ADMISSÃO"), kFont);
    p_.print(5, 70, QStringLiteral("DEPTO"), kFont);
    p_.print(5, 85, QStringLiteral("FUNÇÃO"), kFont);
    p_.print(5, 112, QStringLiteral("CART.PROF."), kFont);
    if (!hideSalary_)
        p_.printRight(5, 135, QStringLiteral("SALARIO"), kFont);
    p_.print(6, 1, rule(), kFont);
    line_ = 7;
}

void ListagemResumida::advance(int n)
{
    line_ += n;
    if (line_ > 66 - 6)
        p_.newPage();
}

void ListagemResumida::printFunctionsSummary(textprinter::TextPrinter& p, const fb::ResultSet& rs, int line,
                                             const std::function<int(int)>& advance)
{
    struct Function {
        QString description;
        qint64 count = 0;
    };
    // QMap keeps the codes sorted as strings, so "10" prints before "2".
    QMap<QString, Function> functions;
    const size_t code = size_t(rs.columnIndex(QStringLiteral("FUNCAO_FU")));
    const size_t description = size_t(rs.columnIndex(QStringLiteral("DESCFUNC")));
    for (const auto& row : rs.rows) {
        // operator[] creates a zero-count entry for a new code, and only the first row of each
        // code sets the description. Example: codes "3", "3", "1" give {"1": 1, "3": 2}.
        Function& fn = functions[row[code].toString()];
        if (fn.count++ == 0)
            fn.description = row[description].toString();
    }
    const QLocale br(QLocale::Portuguese, QLocale::Brazil);
    // The incoming `line` is replaced here: the callback moves two lines down from the caller's
    // position, paging if needed, and returns where printing goes on.
    line = advance(2);
    p.print(line, 1, QStringLiteral("RESUMO POR FUNÇÃO"), kFont.withBold());
    line = advance(1);
    p.print(line, 1, rule(60), kFont);
    line = advance(1);
    p.print(line, 1, QStringLiteral("CODIGO"), kFont);
    p.print(line, 10, QStringLiteral("DESCRIÇÃO"), kFont);
    p.printRight(line, 60, QStringLiteral("QUANTIDADE"), kFont);
    line = advance(1);
    p.print(line, 1, rule(60), kFont);
    line = advance(1);
    for (auto it = functions.cbegin(); it != functions.cend(); ++it) {
        p.print(line, 1, it.key(), kFont);
        p.print(line, 10, it->description.left(38), kFont);
        p.printRight(line, 60, br.toString(it->count), kFont);
        line = advance(1);
    }
    p.print(line, 1, rule(60), kFont);
}

void ListagemResumida::printInfo(textprinter::TextPrinter& p, const calculation::ComplementaryInfo& info, int line,
                                 const std::function<int()>& newPage)
{
    info.Print(
        line, 66, [&p](int at, int column, const QString& text) { p.print(at, column, text, kFont); }, newPage);
}

void ListagemResumida::print(const fb::ResultSet& rs)
{
    auto col = [&rs](const char* name) { return size_t(rs.columnIndex(QLatin1String(name))); };
    p_.onNewPage([this](int page) { header(page); });
    header(1);
    qint64 total = 0;
    for (const auto& row : rs.rows) {
        p_.print(line_, 1, row[col("CODIGO_FU")].toString(), kFont);
        p_.print(line_, 7, row[col("REGLIVRO_FU")].toString(), kFont);
        p_.print(line_, 16, row[col("NOME_FU")].toString().left(30), kFont);
        const QString status = row[col("STATUS_FU")].toString().trimmed();
        // A, F and D become Adm, Afa and Dem; any other status leaves the column blank.
        const QString statusText = status == QLatin1String("A") ? QStringLiteral("Adm")
            : status == QLatin1String("F")                      ? QStringLiteral("Afa")
            : status == QLatin1String("D")                      ? QStringLiteral("Dem")
                                                                : QString();
        if (!statusText.isEmpty())
            p_.print(line_, 47, statusText, kFont);
        const QDate admission = row[col("DTADMISSAO_FU")].toDate();
        if (admission.isValid())
            p_.printRight(line_, 65, admission.toString(QStringLiteral("dd/MM/yyyy")), kFont);
        p_.print(line_, 70, row[col("DESCDEPART")].toString().left(14), kFont);
        p_.print(line_, 85, row[col("DESCFUNC")].toString().left(26), kFont);
        const fb::Value salary = row[col("SALARIO_FU")];
        // total is kept in cents (two decimals). A null salary adds nothing to it but is still
        // shown as 0,00.
        if (!salary.isNull())
            total += salary.scaledTo(2);
        const QString salaryText = core::BrFormat::money(salary.isNull() ? fb::Value::decimal(0, 2) : salary);
        // The work card ends before the salary starts.
        const int cardEnd = hideSalary_ ? 137 : 135 - int(salaryText.size());
        // With a salary text of "1.234,56" (8 characters), cardEnd is 127 and the card from column
        // 112 keeps 14 characters. With salaries hidden it keeps 24, and std::max keeps a very
        // long salary from giving a negative length.
        p_.print(line_, 112,
                 (row[col("CTPS_FU")].toString() + u'/' + row[col("CTPSS_FU")].toString()).left(std::max(0, cardEnd - 113)),
                 kFont);
        if (!hideSalary_)
            p_.printRight(line_, 135, salaryText, kFont);
        advance();
    }
    const QLocale br(QLocale::Portuguese, QLocale::Brazil);
    p_.print(line_, 1, rule(), kFont);
    advance();
    p_.print(line_, 1, QStringLiteral("Total Funcionários: ") + br.toString(qint64(rs.rows.size())), kFont.withBold());
    if (!hideSalary_)
        p_.printRight(line_, 135, QStringLiteral("Total Salário: ") + core::BrFormat::money(fb::Value::decimal(total, 2)),
                      kFont.withBold());
    // The callback lets the static summary share this object's paging: it advances line_, possibly
    // through a new page with its header, and hands back the new line.
    if (functionsSummary_)
        printFunctionsSummary(p_, rs, line_, [this](int n) {
            advance(n);
            return line_;
        });
    advance();
    printInfo(p_, info_, line_, [this] {
        p_.newPage();
        return line_;
    });
    // The handler captures this, so clearing it stops later pages of the same printer from drawing
    // this header or calling into this object.
    p_.onNewPage({});
}

}  // namespace listings
