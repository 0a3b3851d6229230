#pragma once

#include <QDialog>

#include <functional>

class QLineEdit;

namespace reports {

// "Descrição do Relatório": the new template's description, prefilled.
// "Gravar" shows the check's message and stays open when the check refuses
// the text; "Desistir" gives up.
class TfrmDescricaoRelatorio : public QDialog {
    Q_OBJECT
public:
    TfrmDescricaoRelatorio(const QString& description, std::function<QString(const QString&)> check,
                           QWidget* parent = nullptr);
    QString description() const;

private:
    void save();

    std::function<QString(const QString&)> check_;
    QLineEdit* edit_;
};

}  // namespace reports
