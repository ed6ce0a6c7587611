#pragma once
// The start-up sequence: runs once before any window exists and leaves the program with a
// second instance refused, the coming month's work-log file removed, the configuration and
// connection values set, the database open and current, the settings loaded and the site-group
// flags derived. Nobody is logged in and no terminal link is open afterwards.
#include <QString>
#include <functional>
#include <memory>
#include <vector>

namespace core {

class SingleInstance;
namespace db {
class Upgrader;
}

class Startup {
public:
    enum class Outcome { Ready, SecondInstance, Failed };

    Startup();
    ~Startup();

    Outcome run();
    // Start-up as the program's entry runs it: a start-up that ends the program shows why through
    // the prompt and gives the exit status (0 for a second instance, 1 for a failure); one that
    // leaves the program ready gives kGoOn.
    static constexpr int kGoOn = -1;
    int start();
    // Why start-up failed (shown to the operator before the program ends).
    const QString& error() const { return error_; }
    // The single-instance guard of a started program; it must live as long as the program.
    SingleInstance* instance() const { return instance_.get(); }

    // Steps that tests drive on their own.
    static void setConstants();
    bool rotateWorkLog();
    static void setDefaults();
    static void deriveSiteGroups();
    // gAcceptStatus80, gSignalRequest and the site's own table; false when that table cannot be made.
    static bool applySiteTail(QString* error = nullptr);

private:
    bool fail(const QString& message);
    bool openDatabase();
    bool openLocal();
    bool openServerBranch();
    bool runSteps(const std::vector<std::function<bool()>>& steps, const db::Upgrader& up);
    bool loadSettings();

    QString error_;
    std::unique_ptr<SingleInstance> instance_;
};

} // namespace core
