/*
 * Exports form layouts stored in LAYOUT_FORMULARIOS as files. A row's file name is cut by
 * safeFileName to its last path part, and its ARQUIVO_LF bytes are written into the Layout_Form
 * folder under the program folder. The static helpers change a layout's screen and list a
 * company's layouts without needing an instance.
 */
#include "reports/TLayoutFormularios.h"

#include "platform/firebird/Connection.h"

#include <QCoreApplication>
#include <QDir>
#include <QSaveFile>

namespace reports {

TLayoutFormularios::TLayoutFormularios(fb::Connection& connection, const QString& programFolder)
    : connection_(connection), programFolder_(programFolder)
{
}

QString TLayoutFormularios::layoutFolder() const
{
    // An empty programFolder_ falls back to the executable's directory.
    const QString base = programFolder_.isEmpty() ? QCoreApplication::applicationDirPath() : programFolder_;
    return QDir(base).filePath(QStringLiteral("Layout_Form"));
}

QString TLayoutFormularios::safeFileName(const QString& stored)
{
    QString name = stored.trimmed();
    name.replace(u'\\', u'/');
    // Backslashes become slashes first, so section(-1) keeps the last part of either kind of path.
    // "C:\forms\a.frx" gives "a.frx", and "forms/" gives an empty name.
    name = name.section(u'/', -1);
    if (name == QLatin1String(".") || name == QLatin1String(".."))
        return QString();
    return name;
}

QString TLayoutFormularios::layoutPath(int code)
{
    const fb::ResultSet rs = connection_.query(
        QStringLiteral("select NOMEARQUIVO_LF from layout_formularios where codigo_lf = :codigo"), {{"codigo", code}});
    if (rs.rows.empty())
        return QString();
    return QDir(layoutFolder()).filePath(safeFileName(rs.rows[0][0].toString()));
}

bool TLayoutFormularios::WriteLayout(int code)
{
    const fb::ResultSet rs =
        connection_.query(QStringLiteral("select * from layout_formularios where codigo_lf = :codigo"), {{"codigo", code}});
    if (rs.rows.empty())
        return false;
    const QString name = safeFileName(rs.rows[0][size_t(rs.columnIndex("NOMEARQUIVO_LF"))].toString());
    const QByteArray bytes = rs.rows[0][size_t(rs.columnIndex("ARQUIVO_LF"))].toBytes();
    // An empty name, such as one from a stored name ending in a separator, raises LayoutFileError
    // before the folder is created.
    if (name.isEmpty())
        throw LayoutFileError(QStringLiteral("O layout %1 não tem nome de arquivo.").arg(code));
    const QString folder = layoutFolder();
    if (!QDir().mkpath(folder))
        throw LayoutFileError(QStringLiteral("Não foi possível criar a pasta \"%1\".").arg(folder));
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // write leaves any existing file as it was.
    QSaveFile file(QDir(folder).filePath(name));
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw LayoutFileError(QStringLiteral("Não foi possível gravar o arquivo \"%1\": %2").arg(file.fileName(), file.errorString()));
    return true;
}

void TLayoutFormularios::UpdateFormLayout(fb::Connection& connection, int code, const QString& screenName)
{
    connection.execute(QStringLiteral("update layout_formularios set formulario_lf = :form where codigo_lf = :codigo"),
                       {{"form", screenName}, {"codigo", code}});
}

core::RecordSet TLayoutFormularios::LayoutsOf(fb::Connection& connection, int company)
{
    return core::RecordSet(
        connection.query(QStringLiteral("select * from layout_formularios where empresa_lf = :empresa"), {{"empresa", company}}));
}

}  // namespace reports
