#pragma once
// What every benchmark shares on its command line and at its exit.
//
// The command line: --help (or -h) prints what the benchmark measures, its options with their
// defaults and the exit status, and ends; the options are whole numbers (--users 1000 or
// --users=1000); sizes that the benchmark took by position before may still come by position,
// in their order; --fault NAME asks a benchmark that knows the fault to break its own result
// before checking it, so that a test can see its checks fail. Anything else is refused.
//
// The exit status says whether the benchmark's own checks of its results held (rows written,
// nothing stored twice, a file read back, a terminal's memory), never whether a timing met its
// target: timings move with the machine, a wrong result does not.
//   0  every check held
//   1  a check failed, or the benchmark could not be run
//   2  the command line was not understood
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace bench {

template <typename... A>
void print(std::FILE* out, const char* format, A... args)
{
    if constexpr (sizeof...(A) == 0)
        std::fputs(format, out);
    else
        std::fprintf(out, format, args...);
}

struct Option {
    const char* name;         // "--users"
    long value;               // the default
    const char* help;         // what it sets
    bool positional = false;  // may also come by position, in the order of the options
};

struct Fault {
    const char* name;  // "drop-row"
    const char* help;  // what it breaks
};

class Args {
public:
    Args(int argc, char** argv, const char* about, std::vector<Option> options, std::vector<Fault> faults = {})
        : program_(baseName(argv[0])), about_(about), options_(std::move(options)), faults_(std::move(faults))
    {
        std::size_t nextPositional = 0;
        for (int i = 1; i < argc; ++i) {
            const std::string arg = argv[i];
            if (arg == "--help" || arg == "-h") {
                usage(stdout);
                std::exit(0);
            }
            std::string name = arg, value;
            const std::size_t eq = arg.find('=');
            const bool named = arg.rfind("--", 0) == 0;
            if (named && eq != std::string::npos) {
                name = arg.substr(0, eq);
                value = arg.substr(eq + 1);
            } else if (named) {
                if (i + 1 >= argc)
                    refuse("%s wants a value", arg.c_str());
                value = argv[++i];
            }
            if (!named) {
                Option* o = positional(nextPositional++);
                if (!o)
                    refuse("unexpected argument '%s'", arg.c_str());
                o->value = number(o->name, arg);
            } else if (name == "--fault") {
                if (!knowsFault(value))
                    refuse("unknown fault '%s'", value.c_str());
                fault_ = value;
            } else if (Option* o = find(name.c_str())) {
                o->value = number(o->name, value);
            } else {
                refuse("unknown option %s", name.c_str());
            }
        }
    }

    long operator[](const char* name) const
    {
        for (const Option& o : options_)
            if (std::strcmp(o.name, name) == 0)
                return o.value;
        std::fprintf(stderr, "%s: no option %s\n", program_.c_str(), name);
        std::abort(); // a fault of the benchmark itself
    }
    int integer(const char* name) const { return int((*this)[name]); }

    // Whether --fault asked for this fault.
    bool fault(const char* name) const { return fault_ == name; }
    const std::string& fault() const { return fault_; }

private:
    static std::string baseName(const char* path)
    {
        const char* slash = std::strrchr(path, '/');
        return slash ? slash + 1 : path;
    }
    Option* find(const char* name)
    {
        for (Option& o : options_)
            if (std::strcmp(o.name, name) == 0)
                return &o;
        return nullptr;
    }
    Option* positional(std::size_t n)
    {
        for (Option& o : options_)
            if (o.positional && n-- == 0)
                return &o;
        return nullptr;
    }
    bool knowsFault(const std::string& name) const
    {
        for (const Fault& f : faults_)
            if (name == f.name)
                return true;
        return false;
    }
    long number(const char* option, const std::string& text)
    {
        char* end = nullptr;
        const long v = std::strtol(text.c_str(), &end, 10);
        if (text.empty() || *end != '\0' || v < 0)
            refuse("%s wants a whole number, not '%s'", option, text.c_str());
        return v;
    }
    template <typename... A>
    [[noreturn]] void refuse(const char* format, A... args)
    {
        std::fprintf(stderr, "%s: ", program_.c_str());
        print(stderr, format, args...);
        std::fprintf(stderr, "\n\n");
        usage(stderr);
        std::exit(2);
    }
    void usage(std::FILE* out) const
    {
        std::fprintf(out, "usage: %s", program_.c_str());
        for (const Option& o : options_)
            std::fprintf(out, " [%s N]", o.name);
        if (!faults_.empty())
            std::fprintf(out, " [--fault NAME]");
        std::fprintf(out, "\n\n%s\n\noptions:\n", about_);
        for (const Option& o : options_)
            std::fprintf(out, "  %-18s %s (default %ld%s)\n", (std::string(o.name) + " N").c_str(), o.help, o.value,
                         o.positional ? "; may also come by position" : "");
        if (!faults_.empty()) {
            std::fprintf(out, "  --fault NAME       break the result before it is checked, to see the checks fail:\n");
            for (const Fault& f : faults_)
                std::fprintf(out, "                       %-14s %s\n", f.name, f.help);
        }
        std::fprintf(out, "  --help             this text\n\n"
                          "exit status: 0 every check of the results held, 1 a check failed (or the run could\n"
                          "not be made), 2 the command line was not understood. A timing that misses its\n"
                          "target is printed, not counted: timings move with the machine.\n");
    }

    std::string program_;
    const char* about_;
    std::vector<Option> options_;
    std::vector<Fault> faults_;
    std::string fault_;
};

// The checks of a run's results: each failed one is printed where it happens, and the exit
// status comes from them all.
class Checks {
public:
    explicit Checks(const char* program) : program_(program) {}

    // Records one check; returns whether it held.
    template <typename... A>
    bool operator()(bool held, const char* format, A... args)
    {
        ++count_;
        if (!held) {
            ++failed_;
            std::printf("CHECK FAILED: ");
            print(stdout, format, args...);
            std::printf("\n");
            std::fflush(stdout);
        }
        return held;
    }
    // A run that could not be made: counts as a failed check.
    template <typename... A>
    int cannotRun(const char* format, A... args)
    {
        (*this)(false, format, args...);
        return exitStatus();
    }
    bool allHeld() const { return failed_ == 0; }

    // Prints the tally and gives the exit status.
    int exitStatus() const
    {
        if (failed_ == 0)
            std::printf("%s: all %d checks of the results held\n", program_, count_);
        else
            std::printf("%s: %d of %d checks of the results FAILED\n", program_, failed_, count_);
        std::fflush(stdout);
        return failed_ == 0 ? 0 : 1;
    }

private:
    const char* program_;
    int count_ = 0;
    int failed_ = 0;
};

} // namespace bench
