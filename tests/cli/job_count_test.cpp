// The number of jobs: 0 becomes the number of cores, kept between 1 and the
// limit whatever the machine reports, and the batch job gets the result.
#include "cli/job_count.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

#include "cli/run_command.h"

using namespace zentor;  // the engine and batch names under test

namespace {

using zentor::cli::ResolveJobCount;

TEST(ResolveJobCount, ExplicitCountsStayAndZeroTakesTheCores) {
  EXPECT_EQ(ResolveJobCount(1, 16), 1);
  EXPECT_EQ(ResolveJobCount(256, 2), 256);
  EXPECT_EQ(ResolveJobCount(0, 6), 6);
  EXPECT_EQ(ResolveJobCount(0, 0), 1) << "an unknown core count gives one job";
  EXPECT_EQ(ResolveJobCount(0, 1000), zentor::cli::kMaxJobs);
}

TEST(MakeBatchJob, CarriesTheResolvedJobCountAndTheListsPaths) {
  zentor::cli::Options options;
  options.job.strSourceFile = "src";
  options.nJobs = 3;
  EXPECT_EQ(zentor::cli::MakeBatchJob(options, {}, stdout).nJobs, 3);

  options.nJobs = 0;
  options.bTargetsFrom = true;
  options.strTargetsFrom = "list.txt";
  const BatchJob job = zentor::cli::MakeBatchJob(options, {"b/x", "a"}, stdout);
  const unsigned nCores = std::thread::hardware_concurrency();
  EXPECT_EQ(job.nJobs, nCores == 0 ? 1 : static_cast<int>(std::min(nCores, 256u)));
  EXPECT_EQ(job.strDirectory, "") << "each listed path is taken whole";
  EXPECT_EQ(job.astrSelectedFiles, (std::vector<std::string>{"b/x", "a"}));
}

}  // namespace
