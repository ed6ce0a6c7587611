#pragma once
// The home dashboard's logic (window frmZMain): banner rotation, the work-log list's rows, the
// version notes and update-client decisions at load, and the end of the confirmation message.
#include <QList>
#include <QString>
#include <functional>

namespace shell {

// Rotation of the banner pictures _Banner01 .. _Banner09, _Banner1 (".GIF" before ".JPG") of
// the program folder. The counter is the number of the next candidate.
class BannerRotation {
public:
    // Tells whether a file holds a picture that can be shown; the default reads it as an image.
    using PictureTest = std::function<bool(const QString& path)>;

    explicit BannerRotation(PictureTest test = {});

    int counter() const { return counter_; }
    void setCounter(int value) { counter_ = value; }

    // One tick: the picture file to show now, or an empty text when the picture stays as it is
    // (no banner file, or a failure, which is logged and starts the rotation again).
    QString tick();

    // The file name suffix of candidate i: "01" .. "09", and "1" for the tenth.
    static QString suffix(int i);

private:
    PictureTest test_;
    int counter_ = 1;
};

// gBannerTime as a whole number of seconds from 1 to 60; another value sets gBannerTime to "10".
// Returns the banner interval in milliseconds.
int normaliseBannerTime();

struct WorkLogRow {
    QString date;
    QString time;
    QString text;
};
// The stored work log, oldest first.
QList<WorkLogRow> storedWorkLog();

// Editions with the compact dashboard ("QELM", "Orlev_Comp").
bool compactDashboard();

// At load: the version notes show once after an update (edition "VORAN", program
// "Chronal3", Upgrade.TXT present).
bool versionNotesDue(const QString& executableName);
// At load: the update timer runs (edition "VORAN", program "Chronal3", gUpgradeFlag 1).
bool updateClientDue(const QString& executableName);
// The update timer's tick. The update client is a Windows program: its control file is written
// when the client is installed, and the client is not started here. True when the file was
// written.
bool prepareUpdateClient();


} // namespace shell
