/*
 * Downloads report templates from a web service and stores them in the REPORTS table. download
 * checks the settings, refuses plain HTTP except to a loopback host, logs in, asks how many
 * templates changed since the last stored change time, then requests pages by the count already
 * received. It hands each template object to store, which validates it, test-loads it in the
 * report engine, inserts or overwrites its row and advances the stored change time in one
 * transaction. The two methods share lastChange_, while outcome_ collects the counts, failures and
 * error of the current run.
 */
#include "reports/TdmRelatoriosDownload.h"

#include "core/AppConfig.h"
#include "core/Dialogs.h"
#include "core/TdmPrinc.h"
#include "platform/firebird/Connection.h"
#include "platform/firebird/Statement.h"
#include "platform/firebird/Transaction.h"
#include "platform/report/ReportEngine.h"

#include <QHostAddress>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QUrl>

#include <exception>
#include <utility>

namespace reports {

namespace {

// Sent as the "sistema" field of every updates request.
const QString kSystem = QStringLiteral("8");
// Layout of the "data" field: the change time the service compares templates against.
const QString kRequestTimeFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");

// Strips a leading UTF-8 byte order mark before parsing; *ok tells whether parsing succeeded,
// since the returned document is null on failure.
QJsonDocument parseJson(const QByteArray& body, bool* ok)
{
    QByteArray text = body;
    if (text.startsWith("\xEF\xBB\xBF"))
        text.remove(0, 3);
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(text, &error);
    *ok = error.error == QJsonParseError::NoError;
    return doc;
}

// Accepts a JSON bool, the number 1, or the trimmed text "true" in any case or "1": "  TRUE " and
// 1.0 give true, while "yes", 2 and a missing value give false.
bool isTrue(const QJsonValue& value)
{
    if (value.isBool())
        return value.toBool();
    if (value.isDouble())
        return value.toDouble() == 1;
    const QString text = value.toString().trimmed();
    return text.compare(QStringLiteral("true"), Qt::CaseInsensitive) == 0 || text == u"1";
}

// A JSON number or a text of digits; `fallback` otherwise.
int wholeNumber(const QJsonValue& value, int fallback)
{
    // A double that is not a whole number, such as 2.5, yields `fallback`; the text " 12 " yields
    // 12 and "x" yields `fallback`.
    if (value.isDouble())
        return value.toInt(fallback);
    bool ok = false;
    const int n = value.toString().trimmed().toInt(&ok);
    return ok ? n : fallback;
}

// Numbers are written with up to 15 significant digits, so a numeric pid 123456 becomes "123456",
// not a form with decimals.
QString text(const QJsonValue& value)
{
    if (value.isDouble())
        return QString::number(value.toDouble(), 'g', 15);
    return value.toString();
}

// Used when a page body is not a JSON array.
const QString kMalformed = QStringLiteral("O serviço de relatórios enviou uma resposta inválida.");

}  // namespace

// Only copies the values; download itself rejects an empty address or password.
ReportServiceSettings ReportServiceSettings::fromConfig(const core::AppConfig& config)
{
    ReportServiceSettings s;
    s.baseUrl = config.reportServiceUrl();
    s.user = config.reportServiceUser();
    s.password = config.reportServicePassword();
    s.net = config.netSettings();
    return s;
}

TdmRelatoriosDownload::TdmRelatoriosDownload(core::TdmPrinc& dm, ReportServiceSettings settings)
    : dm_(dm), settings_(std::move(settings))
{
}

// Two hex digits per byte, upper or lower case: "0aFF" gives the bytes 0x0A and 0xFF. Empty or
// odd-length text, or any other character, gives nullopt, so an empty template body is rejected.
std::optional<QByteArray> TdmRelatoriosDownload::decodeHex(const QString& text)
{
    if (text.isEmpty() || text.size() % 2 != 0)
        return std::nullopt;
    const auto nibble = [](QChar c) -> int {
        const char16_t u = c.unicode();
        if (u >= '0' && u <= '9')
            return u - '0';
        if (u >= 'A' && u <= 'F')
            return u - 'A' + 10;
        if (u >= 'a' && u <= 'f')
            return u - 'a' + 10;
        return -1;
    };
    QByteArray bytes;
    bytes.reserve(text.size() / 2);
    for (qsizetype i = 0; i < text.size(); i += 2) {
        const int high = nibble(text[i]);
        const int low = nibble(text[i + 1]);
        if (high < 0 || low < 0)
            return std::nullopt;
        bytes.append(char(high << 4 | low));
    }
    return bytes;
}

// Formats are tried in order and the first valid result wins; single letters allow one-digit
// fields, and the date-only forms give midnight. Text matching none of them gives an invalid
// QDateTime.
QDateTime TdmRelatoriosDownload::parseChangeTime(const QString& value)
{
    const QString t = value.trimmed();
    for (const char* format : {"d/M/yyyy H:m:s", "d/M/yyyy H:m", "yyyy-M-d H:m:s", "yyyy-M-dTH:m:s", "d/M/yyyy", "yyyy-M-d"}) {
        const QDateTime parsed = QDateTime::fromString(t, QString::fromLatin1(format));
        if (parsed.isValid())
            return parsed;
    }
    return {};
}

// A non-interactive run shows nothing; the text stays available in outcome_.
void TdmRelatoriosDownload::report(bool interactive, const QString& kind, const QString& message)
{
    if (!interactive)
        return;
    if (kind == u"error")
        core::Dialogs::Error(message, nullptr, kTitle);
    else if (kind == u"warning")
        core::Dialogs::Warning(message, nullptr, kTitle);
    else
        core::Dialogs::Information(message, nullptr, kTitle);
}

// The stored text is tried in kParamFormat first and then in the looser formats; when neither
// works, kFirstTime is used, so the request then covers every template changed since that point.
QDateTime TdmRelatoriosDownload::lastChange()
{
    const QString stored = dm_.ReadParam(kParamGroup, kParamName).trimmed();
    QDateTime t = QDateTime::fromString(stored, kParamFormat);
    if (!t.isValid())
        t = parseChangeTime(stored);
    return t.isValid() ? t : QDateTime::fromString(kFirstTime, kParamFormat);
}

// Returns false when nothing was fetched: bad settings, failed or refused login, or no changes
// announced. Once the count request has gone out it returns true, even when the count or a page
// fails.
bool TdmRelatoriosDownload::download(bool interactive)
{
    // Resets counts and messages so a second call does not add to the first.
    outcome_ = Outcome();
    if (settings_.baseUrl.trimmed().isEmpty()) {
        outcome_.error = QStringLiteral("O endereço do serviço de relatórios não está configurado "
                                        "(seção [SERVICOS], chave RELATORIOS, do arquivo de configuração). "
                                        "Nada foi enviado.");
        report(interactive, QStringLiteral("error"), outcome_.error);
        return false;
    }
    if (settings_.password.isEmpty()) {
        outcome_.error = QStringLiteral("A senha do serviço de relatórios não está configurada "
                                        "(seção [SERVICOS], chave SENHA_RELATORIOS, do arquivo de senhas "
                                        "ou variável de ambiente TALVIK_RELATORIOS_SENHA). Nada foi enviado.");
        report(interactive, QStringLiteral("error"), outcome_.error);
        return false;
    }
    QString base = settings_.baseUrl.trimmed();
    if (!base.endsWith(u'/'))
        base += u'/';
    // The password never travels in the clear beyond this machine.
    const QUrl baseUrl(base);
    // Plain http is accepted only for "localhost" or a loopback address; any other scheme or host
    // stops here, before the password is sent.
    const bool loopback = baseUrl.host() == u"localhost" || QHostAddress(baseUrl.host()).isLoopback();
    if (baseUrl.scheme().toLower() != u"https" && !(baseUrl.scheme().toLower() == u"http" && loopback)) {
        outcome_.error = QStringLiteral("O endereço do serviço de relatórios (%1) precisa usar HTTPS: "
                                        "a senha não é enviada sem proteção. Nada foi enviado.")
                             .arg(baseUrl.toDisplayString(QUrl::RemoveUserInfo | QUrl::RemoveQuery));
        report(interactive, QStringLiteral("error"), outcome_.error);
        return false;
    }
    net::HttpClient client(settings_.net);
    bool parsed = false;

    // Login.
    const net::HttpResult login = client.postForm(QUrl(base + QStringLiteral("login/validatec")),
                                                  {{QStringLiteral("usuario"), settings_.user},
                                                   {QStringLiteral("senha"), settings_.password}});
    if (!login.ok) {
        outcome_.error = login.error;
        report(interactive, QStringLiteral("error"), outcome_.error);
        return false;
    }
    // A transport error above is an error; a body that is not JSON, or whose success is not true,
    // counts as a refused login and is shown as a warning.
    const QJsonObject session = parseJson(login.body, &parsed).object();
    if (!parsed || !isTrue(session.value(QStringLiteral("success")))) {
        outcome_.loginRefused = true;
        outcome_.error = QStringLiteral("O serviço de relatórios recusou o acesso do usuário %1.").arg(settings_.user);
        report(interactive, QStringLiteral("warning"), outcome_.error);
        return false;
    }
    // The session id goes percent-encoded into the query of every updates request.
    const QString pid = text(session.value(QStringLiteral("pid")));
    const QUrl updates(base + QStringLiteral("relatorios/atualizacoes?pid=")
                       + QString::fromLatin1(QUrl::toPercentEncoding(pid)));

    // How many templates changed since the last one stored.
    lastChange_ = lastChange();
    const QString since = lastChange_.toString(kRequestTimeFormat);
    const net::HttpResult count = client.postForm(updates, {{QStringLiteral("data"), since},
                                                            {QStringLiteral("sistema"), kSystem},
                                                            {QStringLiteral("contar"), QStringLiteral("true")}});
    if (!count.ok) {
        outcome_.error = count.error;
        report(interactive, QStringLiteral("error"), outcome_.error);
        return true;
    }
    const QJsonDocument countDoc = parseJson(count.body, &parsed);
    if (!parsed || !countDoc.isObject() || !isTrue(countDoc.object().value(QStringLiteral("success")))) {
        outcome_.error = kFailure;
        report(interactive, QStringLiteral("error"), kFailure);
        return true;
    }
    // A negative or non-numeric count is taken as zero.
    outcome_.announced = qMax(0, wholeNumber(countDoc.object().value(QStringLiteral("registros")), 0));
    if (outcome_.announced == 0) {
        report(interactive, QStringLiteral("information"), kNoUpdates);
        return false;
    }

    // The pages, in order; every template object is stored as it comes.
    if (progress_)
        progress_->started(outcome_.announced);
    // Cleared at the first failed template and never set again, so later successes do not move the
    // stored date past it. With A stored, B failed and C stored, only A moves the date, and the
    // next run still asks for B.
    bool moveDate = true;
    int done = 0;
    // "lidos" is the number of items already received, so each request asks for the next page; the
    // loop ends when that reaches the announced count.
    while (outcome_.received < outcome_.announced) {
        const net::HttpResult page = client.postForm(updates, {{QStringLiteral("data"), since},
                                                               {QStringLiteral("sistema"), kSystem},
                                                               {QStringLiteral("lidos"), QString::number(outcome_.received)}});
        if (!page.ok) {
            outcome_.error = page.error;
            break;
        }
        const QJsonDocument pageDoc = parseJson(page.body, &parsed);
        if (!parsed || !pageDoc.isArray()) {
            outcome_.error = kMalformed;
            break;
        }
        const QJsonArray items = pageDoc.array();
        // An empty page would never raise `received`, so it ends the loop instead of repeating the
        // request.
        if (items.isEmpty()) {
            outcome_.error = QStringLiteral("O serviço de relatórios parou de enviar modelos: %1 de %2 recebidos.")
                                 .arg(outcome_.received)
                                 .arg(outcome_.announced);
            break;
        }
        // Counted before storing, so failed and non-object items still advance the page offset.
        outcome_.received += int(items.size());
        for (const QJsonValue& item : items) {
            QString failure;
            if (!item.isObject()) {
                failure = QStringLiteral("(sem nome): item que não é um modelo");
            } else {
                // Exceptions thrown while storing become a failure line named after the item's
                // file name, and the loop goes on with the next item.
                try {
                    failure = store(item.toObject(), moveDate);
                } catch (const std::exception& e) {
                    failure = QStringLiteral("%1: %2").arg(item.toObject().value(QStringLiteral("nomearquivo")).toString(),
                                                            QString::fromUtf8(e.what()));
                }
            }
            if (failure.isEmpty()) {
                ++outcome_.stored;
            } else {
                outcome_.failures << failure;
                moveDate = false;
            }
            // Capped because pages may hold more items than were announced.
            if (progress_)
                progress_->advanced(qMin(++done, outcome_.announced));
        }
    }
    if (progress_)
        progress_->finished();

    // Any error or failed template makes the summary an error listing the stored count against the
    // announced count and each failure.
    if (!outcome_.error.isEmpty() || !outcome_.failures.isEmpty()) {
        QStringList lines;
        if (!outcome_.error.isEmpty())
            lines << outcome_.error;
        lines << QStringLiteral("%1 de %2 relatórios atualizados.").arg(outcome_.stored).arg(outcome_.announced);
        if (!outcome_.failures.isEmpty()) {
            lines << QStringLiteral("Não atualizados:");
            for (const QString& f : outcome_.failures)
                lines << QStringLiteral("- ") + f;
        }
        report(interactive, QStringLiteral("error"), lines.join(u'\n'));
    } else {
        report(interactive, QStringLiteral("information"),
               QStringLiteral("Concluído: %1 relatórios atualizados.").arg(outcome_.stored));
    }
    return true;
}

// Returns an empty string when stored, otherwise "name: reason". Checks run in order: file name,
// screen key, hex content, change time, then a trial load in the report engine; only then is the
// database touched.
QString TdmRelatoriosDownload::store(const QJsonObject& object, bool moveDate)
{
    const QString fileName = object.value(QStringLiteral("nomearquivo")).toString().trimmed();
    const QString name = fileName.isEmpty() ? QStringLiteral("(sem nome)") : fileName;
    const auto failed = [&](const QString& reason) { return name + QStringLiteral(": ") + reason; };
    if (fileName.isEmpty())
        return failed(QStringLiteral("modelo sem nome de arquivo"));
    const QString screenKey = object.value(QStringLiteral("formulario")).toString().trimmed();
    if (screenKey.isEmpty())
        return failed(QStringLiteral("modelo sem formulário"));
    // A non-text "relatorio" gives an empty string here, which decodeHex rejects.
    const std::optional<QByteArray> content = decodeHex(object.value(QStringLiteral("relatorio")).toString());
    if (!content)
        return failed(QStringLiteral("conteúdo hexadecimal inválido"));
    // A numeric "alteracao" is turned into text before parsing.
    const QDateTime changed = parseChangeTime(text(object.value(QStringLiteral("alteracao"))));
    if (!changed.isValid())
        return failed(QStringLiteral("data de alteração inválida"));
    try {
        // The engine only checks that the bytes load and is then discarded.
        report::ReportEngine engine;
        engine.loadFromBytes(*content, fileName);
    } catch (const std::exception& e) {
        return failed(QStringLiteral("o modelo não pôde ser lido (%1)").arg(QString::fromUtf8(e.what())));
    }

    fb::Connection& connection = dm_.connection();
    fb::Transaction transaction(connection);
    fb::Statement find(connection, transaction,
                       QStringLiteral("select CODIGO_RP, PADRAO_RP from REPORTS where UPPER(NOMEARQUIVO_RP) = UPPER(:ARQUIVO) "
                                      "order by CODIGO_RP"));
    // The file name matches case-insensitively, lowest code first.
    const fb::ResultSet found = find.run(transaction, {{"ARQUIVO", fileName}});
    int code = 0;
    // Only a row with PADRAO_RP = 1 may be overwritten, the first in code order. Rows (12, 0)
    // alone are refused below, while (12, 0) and (15, 1) give code 15.
    for (const auto& row : found.rows) {
        if (row[1].toInt() == 1) {
            code = int(row[0].toInt());
            break;
        }
    }
    if (!found.rows.empty() && code == 0)
        return failed(QStringLiteral("o nome já é usado por um relatório do usuário"));

    // Shared by insert and update; a "sistema" that is not a whole number stores 8.
    const fb::Params values{{"DESCRICAO", object.value(QStringLiteral("descricao")).toString()},
                            {"ORDEM", object.value(QStringLiteral("ordem")).toString()},
                            {"SISTEMA", wholeNumber(object.value(QStringLiteral("sistema")), 8)},
                            {"DTALTER", changed},
                            {"ARQUIVO", fb::Value::blob(*content)},
                            {"FORM", screenKey}};
    if (code == 0) {
        // Takes the next code from the COD_REPORTS generator, inside the same transaction as the
        // insert.
        fb::Statement next(connection, transaction, QStringLiteral("select gen_id(COD_REPORTS,1) AS COD from rdb$database"));
        code = int(next.run(transaction).scalar(0).toInt());
        fb::Params insertValues = values;
        insertValues.set("CODIGO", code).set("NOME", fileName);
        fb::Statement insert(connection, transaction,
                             QStringLiteral("insert into REPORTS (CODIGO_RP, NOMEARQUIVO_RP, FORMULARIO_RP, PADRAO_RP, "
                                            "DESCRICAO_RP, ORDEM_RP, SISTEMA_RP, DTALTER_RP, ARQUIVO_RP) values (:CODIGO, "
                                            ":NOME, :FORM, 1, :DESCRICAO, :ORDEM, :SISTEMA, :DTALTER, :ARQUIVO)"));
        insert.run(transaction, insertValues);
    } else {
        fb::Params updateValues = values;
        updateValues.set("CODIGO", code);
        fb::Statement update(connection, transaction,
                             QStringLiteral("update REPORTS set FORMULARIO_RP = :FORM, DESCRICAO_RP = :DESCRICAO, "
                                            "ORDEM_RP = :ORDEM, SISTEMA_RP = :SISTEMA, DTALTER_RP = :DTALTER, "
                                            "ARQUIVO_RP = :ARQUIVO where CODIGO_RP = :CODIGO"));
        update.run(transaction, updateValues);
    }

    QDateTime newLast = lastChange_;
    // The stored date only moves forward: an equal or older change time leaves it. Without a PARAM
    // row, the UPDATE changes nothing and the row is inserted.
    if (moveDate && changed > lastChange_) {
        const fb::Params param{{"VALOR", changed.toString(kParamFormat)}};
        fb::Statement update(connection, transaction,
                             QStringLiteral("UPDATE PARAM P SET P.VALOR_PA = :VALOR WHERE P.GRUPO_PA = 'REPORTS' AND "
                                            "P.PARAM_PA = 'DATA_ULTIMA_ATUALIZACAO'"));
        update.run(transaction, param);
        if (update.affectedRows() == 0) {
            fb::Statement insert(connection, transaction,
                                 QStringLiteral("INSERT INTO PARAM (GRUPO_PA, PARAM_PA, VALOR_PA) VALUES ('REPORTS', "
                                                "'DATA_ULTIMA_ATUALIZACAO', :VALOR)"));
            insert.run(transaction, param);
        }
        newLast = changed;
    }
    // The template and the date are committed together; lastChange_ changes only after the commit
    // succeeds, so a failed commit leaves it as it was.
    transaction.commit();
    lastChange_ = newLast;
    return {};
}

}  // namespace reports
