#pragma once
// The user-card import window: a borderless strip with one progress bar. Half a second after
// it opens it runs the whole import (CardImport), one second later it reports and closes.
#include <QWidget>

class QProgressBar;
class QTimer;

namespace shell {

class frmImport : public QWidget {
    Q_OBJECT
public:
    explicit frmImport(QWidget* parent = nullptr);

    QProgressBar* progressBar() const { return bar_; }
    QTimer* tmrStart() const { return tmrStart_; }
    QTimer* tmrEnd() const { return tmrEnd_; }

public slots:
    // The start tick: the import itself.
    void tmrStart_Timer();
    // The end tick: the completion message, then the window closes.
    void tmrEnd_Timer();

protected:
    void showEvent(QShowEvent* event) override;

private:
    QProgressBar* bar_;
    QTimer* tmrStart_;
    QTimer* tmrEnd_;
    bool fileFound_ = false;
};

} // namespace shell
