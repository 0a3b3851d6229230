#pragma once

#include "core/TfrmBase.h"
#include "maintenance/MediaKinds.h"

#include <QDateTime>

#include <functional>
#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;

namespace core {
class TdmPrinc;
}

namespace maintenance {

class TdmValidaBkp;

// "Validação de Cópia de Segurança (Backup)": checks a backup file (media,
// origin, type, up to date), records it in VALIDACAO_BACKUP and shows the
// days without a validated backup.
class TfrmValidaBkp : public core::TfrmBase {
    Q_OBJECT
public:
    using FileChooser = std::function<QString(QWidget*)>;

    explicit TfrmValidaBkp(core::TdmPrinc& dm, QWidget* parent = nullptr);
    ~TfrmValidaBkp() override;

    // Tests fix the drive kinds and the server clock.
    void setMediaKinds(std::shared_ptr<MediaKinds> media);
    void setServerClock(std::function<QDateTime()> clock);
    void setFileChooser(FileChooser chooser) { chooser_ = std::move(chooser); }

    void chooseFile();
    void validate();
    void refreshDays();
    int pictureIndex() const { return picture_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void rebuild();
    void setLamp(int item, bool ok);

    core::TdmPrinc& dm_;
    std::shared_ptr<MediaKinds> media_;
    std::function<QDateTime()> serverClock_;
    std::unique_ptr<TdmValidaBkp> data_;
    FileChooser chooser_;
    QLabel* pictureLabel_ = nullptr;
    QLineEdit* file_ = nullptr;
    QLabel* lamps_[4] = {};
    QLabel* days_ = nullptr;
    int picture_ = 0;
};

}  // namespace maintenance
