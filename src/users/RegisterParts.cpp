/*
 * Keeps one replaceable factory for each of the window's two part interfaces in function-local
 * statics, made on first use. The make functions call the installed factory when it holds a target
 * and otherwise build EngineJobs or EnrolmentParts for the window.
 */
#include "users/RegisterParts.h"

#include "users/EnrolmentParts.h"
#include "users/RegisterEngineJobs.h"

namespace users {

namespace {

RegisterJobsFactory& jobsFactory()
{
    static RegisterJobsFactory f;
    return f;
}

EnrolmentFactory& enrolmentFactory()
{
    static EnrolmentFactory f;
    return f;
}

} // namespace

void setRegisterJobsFactory(RegisterJobsFactory factory) { jobsFactory() = std::move(factory); }
void setEnrolmentFactory(EnrolmentFactory factory) { enrolmentFactory() = std::move(factory); }

std::unique_ptr<RegisterJobs> makeRegisterJobs(UserRegisterWindow& window)
{
    // An empty std::function tests false, so installing an empty factory brings the program's own
    // part back.
    if (jobsFactory())
        return jobsFactory()(window);
    return std::make_unique<EngineJobs>(window);
}

std::unique_ptr<EnrolmentHooks> makeEnrolmentHooks(UserRegisterWindow& window)
{
    if (enrolmentFactory())
        return enrolmentFactory()(window);
    return std::make_unique<EnrolmentParts>(window);
}

} // namespace users
