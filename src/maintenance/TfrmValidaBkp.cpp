/*
 * Builds the backup validation window and drives a TdmValidaBkp that does the checks. The form
 * owns that data object and rebuilds it whenever the drive kinds or the server clock are replaced,
 * so it always works with the current pair. Validating takes the path typed or chosen and asks the
 * data object for a result. It turns that result's four flags into lamps, then recounts the days
 * without backup; the same count and a coloured picture are also refreshed each time the window is
 * shown.
 */
#include "maintenance/TfrmValidaBkp.h"

#include "core/Dialogs.h"
#include "core/TdmPrinc.h"
#include "maintenance/TdmValidaBkp.h"

#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace maintenance {

namespace {

// Seven pictures from a recent backup (a green shield) to an overdue one (red).
QPixmap dayPicture(int index)
{
    // Indexed by picture number minus one. The index is clamped to 1..7 before lookup, so 0 or a
    // value above 7 takes the nearest end colour, while the drawn text still shows the index
    // itself.
    static const QColor colours[] = {QColor(0x2e, 0x9d, 0x3a), QColor(0x6a, 0xb0, 0x2e), QColor(0xa8, 0xc0, 0x20),
                                     QColor(0xe0, 0xc0, 0x10), QColor(0xf0, 0x90, 0x10), QColor(0xe8, 0x5a, 0x10),
                                     QColor(0xc8, 0x10, 0x10)};
    QPixmap pixmap(96, 96);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(colours[qBound(1, index, 7) - 1]);
    p.setPen(QPen(Qt::black, 2));
    p.drawEllipse(QRectF(6, 6, 84, 84));
    p.setPen(Qt::white);
    QFont font = p.font();
    font.setPixelSize(index == 7 ? 44 : 40);
    font.setBold(true);
    p.setFont(font);
    p.drawText(QRectF(6, 6, 84, 84), Qt::AlignCenter, index == 7 ? QStringLiteral("!") : QString::number(index));
    return pixmap;
}

// A 14 by 14 round lamp, matching the fixed size of the lamp labels, with one fill for a passed
// check and another for a failed one.
QPixmap lamp(bool ok)
{
    QPixmap pixmap(14, 14);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(ok ? QColor(0x20, 0xb0, 0x30) : QColor(0xd0, 0x20, 0x20));
    p.setPen(Qt::darkGray);
    p.drawEllipse(QRectF(1, 1, 12, 12));
    return pixmap;
}

}  // namespace

TfrmValidaBkp::TfrmValidaBkp(core::TdmPrinc& dm, QWidget* parent)
    : core::TfrmBase(parent), dm_(dm), media_(std::make_shared<MountTableMediaKinds>())
{
    setWindowTitle(QStringLiteral("Validação de Cópia de Segurança (Backup)"));
    setObjectName(QStringLiteral("frmValidaBkp"));
    // The default clock asks the database for its time, so day counts do not depend on the
    // workstation's clock; setServerClock can replace it.
    serverClock_ = [this] { return dm_.ServerNow(); };
    // The default chooser opens a file dialog limited to .FBK files; an empty answer means the
    // dialog was cancelled.
    chooser_ = [](QWidget* parent) {
        return QFileDialog::getOpenFileName(parent, QStringLiteral("Arquivo de Backup"), QString(),
                                            QStringLiteral("All files (*.FBK *.fbk)"));
    };
    // Must follow the clock assignment above, because the data object is built from serverClock_
    // and media_.
    rebuild();

    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    pictureLabel_ = new QLabel(this);
    pictureLabel_->setObjectName(QStringLiteral("imgDias"));
    pictureLabel_->setFixedSize(96, 96);
    top->addWidget(pictureLabel_);

    auto* fileGroup = new QGroupBox(QStringLiteral("Informe o Arquivo de Backup a validar:"), this);
    auto* fileRow = new QHBoxLayout(fileGroup);
    file_ = new QLineEdit(fileGroup);
    file_->setObjectName(QStringLiteral("edtArquivo"));
    auto* pick = new QToolButton(fileGroup);
    pick->setObjectName(QStringLiteral("btnArquivo"));
    pick->setText(QStringLiteral("..."));
    fileRow->addWidget(file_);
    fileRow->addWidget(pick);
    top->addWidget(fileGroup, 1);
    layout->addLayout(top);

    auto* items = new QGroupBox(QStringLiteral("Itens a Serem Validados:"), this);
    auto* grid = new QGridLayout(items);
    const QString captions[] = {
        QStringLiteral("Tipo de Mídia (CD-R, CD-RW, DVD-R, DVD-RW)........................"),
        QStringLiteral("Empresa de Origem......................................................................."),
        QStringLiteral("Tipo de Arquivo............................................................................"),
        QStringLiteral("Backup Atualizado ......................................................................"),
    };
    // Row i holds caption i and lamp i, and validate relies on this order: 0 media, 1 origin, 2
    // type, 3 up to date.
    for (int i = 0; i < 4; ++i) {
        grid->addWidget(new QLabel(captions[i], items), i, 0);
        lamps_[i] = new QLabel(items);
        lamps_[i]->setObjectName(QStringLiteral("lamp%1").arg(i + 1));
        lamps_[i]->setFixedSize(14, 14);
        // Lamps stay hidden until the first validation, so no state is shown before a file has
        // been checked.
        lamps_[i]->hide();
        grid->addWidget(lamps_[i], i, 1);
    }
    auto* daysGroup = new QGroupBox(QStringLiteral("Dias Sem Backup"), this);
    auto* daysRow = new QHBoxLayout(daysGroup);
    days_ = new QLabel(QStringLiteral("00"), daysGroup);
    days_->setObjectName(QStringLiteral("lblDias"));
    QFont big = days_->font();
    big.setPointSize(big.pointSize() * 2);
    big.setBold(true);
    days_->setFont(big);
    days_->setAlignment(Qt::AlignCenter);
    daysRow->addWidget(days_);
    auto* middle = new QHBoxLayout;
    middle->addWidget(items, 1);
    middle->addWidget(daysGroup);
    layout->addLayout(middle);

    auto* buttons = new QHBoxLayout;
    auto* validateButton = new QPushButton(QStringLiteral("&Validar"), this);
    validateButton->setObjectName(QStringLiteral("btnValidar"));
    auto* closeButton = new QPushButton(QStringLiteral("&Fechar"), this);
    closeButton->setObjectName(QStringLiteral("btnFechar"));
    buttons->addStretch();
    buttons->addWidget(validateButton);
    buttons->addWidget(closeButton);
    layout->addLayout(buttons);

    connect(pick, &QToolButton::clicked, this, &TfrmValidaBkp::chooseFile);
    connect(validateButton, &QPushButton::clicked, this, &TfrmValidaBkp::validate);
    connect(closeButton, &QPushButton::clicked, this, &TfrmValidaBkp::closeWindow);
}

TfrmValidaBkp::~TfrmValidaBkp() = default;

void TfrmValidaBkp::rebuild()
{
    data_ = std::make_unique<TdmValidaBkp>(dm_.connection(), *media_, serverClock_);
}

void TfrmValidaBkp::setMediaKinds(std::shared_ptr<MediaKinds> media)
{
    media_ = std::move(media);
    // Rebuilt so that the next validation uses the new drive kinds.
    rebuild();
}

void TfrmValidaBkp::setServerClock(std::function<QDateTime()> clock)
{
    serverClock_ = std::move(clock);
    rebuild();
    // The day count depends on the clock, so it is recomputed at once rather than on the next
    // show.
    refreshDays();
}

void TfrmValidaBkp::showEvent(QShowEvent* event)
{
    core::TfrmBase::showEvent(event);
    // Recounted on every show, so reopening the window reflects the current server time.
    refreshDays();
}

void TfrmValidaBkp::chooseFile()
{
    const QString chosen = chooser_(this);
    // A cancelled choice leaves the typed path as it was.
    if (!chosen.isEmpty())
        file_->setText(chosen);
}

void TfrmValidaBkp::refreshDays()
{
    const double days = data_->DaysWithoutBackup();
    days_->setText(TdmValidaBkp::DayCountText(days));
    // The same day count picks both the text and the picture index, which pictureIndex() then
    // reports.
    picture_ = TdmValidaBkp::PictureIndex(days);
    pictureLabel_->setPixmap(dayPicture(picture_));
}

void TfrmValidaBkp::setLamp(int item, bool ok)
{
    lamps_[item]->setPixmap(lamp(ok));
    // The pass or fail state is also kept as the "ok" property, readable without looking at the
    // picture.
    lamps_[item]->setProperty("ok", ok);
    lamps_[item]->show();
}

void TfrmValidaBkp::validate()
{
    const QString path = file_->text().trimmed();
    // Blanks alone count as no path: the operator is warned and sent back to the field, and
    // nothing is checked.
    if (path.isEmpty()) {
        core::Dialogs::Warning(QStringLiteral("Selecione o Arquivo de Backup a ser Validado."), this);
        file_->setFocus();
        return;
    }
    // Only the exact text "S" for this parameter turns on acceptance of any media kind; any other
    // text keeps the media check.
    const bool acceptAll =
        dm_.ReadParam(QStringLiteral("VALIDA_BACKUP"), QStringLiteral("ACEITAR_TODAS_MIDIAS")) == u"S";
    const TdmValidaBkp::Result result = data_->Validate(path, dm_.CurrentUser, acceptAll);
    setLamp(0, result.media);
    setLamp(1, result.origin);
    setLamp(2, result.type);
    setLamp(3, result.upToDate);
    // Recounted after the check, because validating may change the date the count is taken from.
    refreshDays();
    // The message depends on the combined result; on failure the listed problems are turned into
    // the warning text.
    if (result.ok())
        core::Dialogs::Information(TdmValidaBkp::kSuccess, this);
    else
        core::Dialogs::Warning(TdmValidaBkp::FailureText(result.problems), this);
}

}  // namespace maintenance
