// The factories of RegisterParts.h. They make the program's own parts, which bind the window
// they serve, so they stand in a file above the window and its parts: the window's frame calls
// them through RegisterParts.h and never includes a part.
#include "users/EnrolmentParts.h"
#include "users/RegisterEngineJobs.h"
#include "users/RegisterParts.h"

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
