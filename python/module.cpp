// The native part of the zentor Python module: takes the inputs from Python
// (paths as file-system bytes, other inputs through the buffer protocol
// without a copy), runs the comparison on a thread of its own with the GIL
// released, and meanwhile, on the caller's thread, polls for Ctrl-C and
// hands the progress to the caller's callback. A stop, from either, is
// requested through the run's flags and the run is joined before anything
// is raised or returned. The Python package (zentor/__init__.py) wraps it.
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <optional>
#include <thread>

#include "batch/collection_index.h"
#include "batch/job_rules.h"
#include "python/compare_job.h"
#include "python/compare_run.h"
#include "python/index_run.h"
#include "python/pairs_run.h"
#include "python/run_control.h"

namespace py = pybind11;

namespace zentor::python {

namespace {

// Limits both the number the caller may ask for and the number taken from the machine's cores.
constexpr int kMaxJobs = 256;
constexpr char kMinSharedMessage[] = "Minimum share must be between 0 and 1";
constexpr char kJobsMessage[] = "jobs must be 0 (one per core) to 256";
// Handed to Wait in each round of the polling loop, which looks for signals between the waits.
constexpr auto kPollInterval = std::chrono::milliseconds(50);

// A Python object's bytes, held (and so kept alive and unmoved) until this
// is destroyed, which must happen with the GIL held.
class CHeldBuffer {
 public:
  // PyBUF_SIMPLE asks for one contiguous block of bytes. An object that cannot give one raises
  // Python's own exception, and since a throwing constructor has no destructor call, a view that
  // was not filled is not released.
  explicit CHeldBuffer(py::handle object) {
    if (PyObject_GetBuffer(object.ptr(), &m_view, PyBUF_SIMPLE) != 0) {
      throw py::error_already_set();
    }
  }
  ~CHeldBuffer() { PyBuffer_Release(&m_view); }
  // A copy would release the same view a second time.
  CHeldBuffer(const CHeldBuffer&) = delete;
  CHeldBuffer& operator=(const CHeldBuffer&) = delete;

  const std::uint8_t* Bytes() const { return static_cast<const std::uint8_t*>(m_view.buf); }
  std::uint64_t Length() const { return static_cast<std::uint64_t>(m_view.len); }

 private:
  Py_buffer m_view{};
};

using HeldBuffers = std::vector<std::unique_ptr<CHeldBuffer>>;

// An input: a path (bytes, with bIsPath) or an object with the buffer protocol.
Input TakeInput(py::handle object, bool bIsPath, std::string strName, HeldBuffers& held) {
  Input input;
  input.strName = std::move(strName);
  if (bIsPath) {
    // The path arrives as a bytes object, whose raw bytes are copied without decoding, so names
    // that are not valid UTF-8 come through unchanged.
    input.strPath = object.cast<std::string>();
    return input;
  }
  // The view goes into held before its pointer is read, and held must outlive the Input. Each view
  // has its own heap object, so growth of the vector moves only the pointers to them.
  held.push_back(std::make_unique<CHeldBuffer>(object));
  input.pBytes = held.back()->Bytes();
  input.nLength = held.back()->Length();
  return input;
}

// CheckWindowSize gives either the text of a problem, raised here as ValueError, or null with
// window filled in.
WindowSize TakeWindow(std::int32_t nWindow) {
  WindowSize window;
  if (const char* pszProblem = CheckWindowSize(nWindow, window)) throw py::value_error(pszProblem);
  return window;
}

// Gives a number from 1 to kMaxJobs; 0 stands for one job per core.
int TakeJobs(int nJobs) {
  if (nJobs < 0 || nJobs > kMaxJobs) throw py::value_error(kJobsMessage);
  if (nJobs > 0) return nJobs;
  // The standard library may report 0 when the number of cores is unknown; the clamp makes that 1,
  // and 300 cores become 256.
  const unsigned nCores = std::thread::hardware_concurrency();
  return static_cast<int>(std::clamp(nCores, 1u, static_cast<unsigned>(kMaxJobs)));
}

// Runs the work on its own thread and waits for it with the GIL released,
// polling for signals and handing on the progress; raises what a signal
// handler or the callback raised once the work has ended.
template <typename Result, typename Work>
Result RunWatched(CRunControl& control, const py::object& progress, bool& bStopAsked, Work work) {
  Result result;
  std::thread worker;
  {
    // Even starting the thread happens without the GIL, and the work itself must not touch Python
    // objects, since it runs without holding it.
    py::gil_scoped_release release;
    worker = std::thread([&] {
      // The result is stored before Finish is called, and this thread reads it only after the
      // join.
      result = work();
      control.Finish();
    });
  }
  // Holds the first exception until the worker has been joined. Throwing at once would unwind the
  // caller's job, buffers and control while the worker still uses them by reference.
  std::optional<py::error_already_set> error;
  // Differs from every real count, so the callback is also called for a state with 0 done.
  long nReported = -1;
  for (;;) {
    RunState state;
    {
      // Lets other Python threads run during the wait; nothing in this scope may use Python.
      py::gil_scoped_release release;
      state = control.Wait(kPollInterval);
    }
    // Runs the pending Python signal handlers. When one raises, as the default one does for
    // Ctrl-C, the exception is taken out of the interpreter and kept in error, and the run is
    // asked to stop.
    if (!error && PyErr_CheckSignals() != 0) {
      error.emplace();
      control.RequestStop();
    }
    // The callback is called just when the count has changed, and no more after an exception or
    // after it has asked for a stop.
    if (!error && !bStopAsked && !progress.is_none() && state.nDone != nReported) {
      nReported = state.nDone;
      try {
        const py::object answer = progress(state.nDone, state.nTotal);
        // The test is for the object False itself: a callback that returns None or 0 lets the run
        // go on.
        if (answer.is(py::bool_(false))) {
          bStopAsked = true;
          control.RequestStop();
        }
      } catch (py::error_already_set& raised) {
        error.emplace(std::move(raised));
        control.RequestStop();
      }
    }
    // Sent in each round, also when the callback was skipped.
    control.Acknowledge(state.nDone);
    // Looked at after the callback, so the final count is still reported before the loop ends.
    if (state.bFinished) break;
  }
  {
    // The join may block, so it too runs without the GIL.
    py::gil_scoped_release release;
    worker.join();
  }
  if (error) {
    py::error_already_set raised = std::move(*error);
    throw raised;
  }
  return result;
}

// A value that is not known becomes None, which Python can tell from a real 0.
py::object Optional(const std::optional<double>& value) {
  return value ? py::object(py::float_(*value)) : py::object(py::none());
}

py::object Optional(const std::optional<std::uint32_t>& value) {
  return value ? py::object(py::int_(*value)) : py::object(py::none());
}

// The tuple is read by position, so its order is part of the contract with the Python package.
// File name, message and system reason go out as bytes because they can hold text that is not
// valid UTF-8.
py::tuple RowTuple(const RowFields& row) {
  py::list runs;
  for (const SharedRun& run : row.runs)
    runs.append(py::make_tuple(run.nSource, run.nTarget, run.nLength));
  return py::make_tuple(
      py::bytes(row.strFile), Optional(row.nLength), Optional(row.dCc), Optional(row.dSrcShared),
      Optional(row.dTgtShared), Optional(row.dQuick), row.nTimeMs, Optional(row.nSegments),
      Optional(row.nMaxSegment), Optional(row.nMinSegment), Optional(row.dMedianSegment),
      py::bytes(row.strMessage), row.strStatus, row.bPartial, py::bytes(row.strSystemReason), runs);
}

// Raises the exception for a source that could not be compared.
void RaiseSourceProblem(const CompareResult& result) {
  // A source that was stopped has kNone here and raises nothing; the callers report it through the
  // stopped value in their tuple.
  switch (result.eSourceFailure) {
    case SourceFailure::kNone:
      return;
    case SourceFailure::kWindowTooBig:
    case SourceFailure::kTooLarge:
      throw py::value_error(result.strMessage);
    case SourceFailure::kNoMemory:
    case SourceFailure::kNoIndexMemory:
      PyErr_SetString(PyExc_MemoryError, result.strMessage.c_str());
      throw py::error_already_set();
    case SourceFailure::kCannotOpen:
    case SourceFailure::kReadFailed:
      PyErr_SetString(PyExc_OSError, result.strMessage.c_str());
      throw py::error_already_set();
  }
}

// (rows as tuples, whether a stop ended the run early)
py::tuple Compare(const py::object& source, bool bSourceIsPath, const py::list& targets,
                  const std::vector<bool>& abTargetIsPath,
                  const std::vector<std::string>& astrNames, const std::string& strDirectory,
                  std::int32_t nWindow, double dQuickFilter, int nJobs, bool bSegments,
                  const py::object& progress) {
  CompareJob job;
  job.window = TakeWindow(nWindow);
  if (const char* pszProblem = QuickFilterProblem(dQuickFilter)) throw py::value_error(pszProblem);
  job.dQuickFilter = dQuickFilter;
  job.nJobs = TakeJobs(nJobs);
  job.bSegments = bSegments;
  job.strDirectory = strDirectory;
  // The loop below indexes all three lists with the same i, and the two vectors do not check their
  // bounds.
  if (targets.size() != abTargetIsPath.size() || targets.size() != astrNames.size()) {
    throw py::value_error("targets, their kinds and their names differ in number");
  }
  // Lives until this function returns. By then RunWatched has joined the worker and the GIL is
  // held, as releasing the buffers requires.
  HeldBuffers held;
  job.source = TakeInput(source, bSourceIsPath, "<source>", held);
  // A path source is named by its path in messages; one given as bytes keeps the name set above.
  if (bSourceIsPath) job.source.strName = job.source.strPath;
  for (std::size_t i = 0; i < targets.size(); ++i) {
    job.targets.push_back(TakeInput(targets[i], abTargetIsPath[i], astrNames[i], held));
  }
  CRunControl control(!progress.is_none());
  // Set before the worker starts, so that even the first call of the callback has the right total.
  control.SetTotal(static_cast<long>(job.targets.size()));
  bool bStopAsked = false;
  const CompareResult result = RunWatched<CompareResult>(
      control, progress, bStopAsked, [&] { return RunComparison(job, control); });
  // Raised before any row is converted: a failed source gives an exception, not an empty list.
  RaiseSourceProblem(result);
  py::list rows;
  for (const RowFields& row : result.rows) rows.append(RowTuple(row));
  return py::make_tuple(rows, result.bStopped || result.bSourceStopped);
}

py::list NameList(const std::vector<std::string>& astrNames) {
  py::list names;
  for (const std::string& strName : astrNames) names.append(py::bytes(strName));
  return names;
}

// A collection index opened read only (through a memory map) for queries.
class CPyIndex {
 public:
  // A file that does not open as an index raises ValueError with the message from Open, so no
  // Index object exists without an open index.
  explicit CPyIndex(const std::string& strPath) {
    std::string strMessage;
    if (!m_index.Open(strPath, strMessage)) throw py::value_error(strMessage);
  }

  std::uint32_t Window() const { return m_index.Reader().Window(); }
  std::uint64_t Files() const { return m_index.Reader().FileCount(); }

  // (rows as tuples, stopped, unshared names, changed names, missing names)
  py::tuple Query(const py::object& source, bool bSourceIsPath, double dQuickFilter, int nJobs,
                  bool bSegments, const py::object& progress) const {
    IndexQueryJob job;
    if (const char* pszProblem = QuickFilterProblem(dQuickFilter))
      throw py::value_error(pszProblem);
    job.dQuickFilter = dQuickFilter;
    job.nJobs = TakeJobs(nJobs);
    job.bSegments = bSegments;
    HeldBuffers held;
    job.source = TakeInput(source, bSourceIsPath, "<source>", held);
    // No total is set here, since the number of files to compare is known only after
    // RunIndexComparison has planned the query.
    CRunControl control(!progress.is_none());
    bool bStopAsked = false;
    const IndexQueryOutput output = RunWatched<IndexQueryOutput>(
        control, progress, bStopAsked,
        [&] { return RunIndexComparison(m_index.Reader(), job, control); });
    // A path source that does not load is reported in words and not as a SourceFailure, so it
    // needs its own check beside RaiseSourceProblem.
    if (!output.strSourceProblem.empty()) {
      PyErr_SetString(PyExc_OSError, output.strSourceProblem.c_str());
      throw py::error_already_set();
    }
    if (output.bDamaged) throw py::value_error("The index is damaged.");
    RaiseSourceProblem(output.result);
    py::list rows;
    for (const RowFields& row : output.result.rows) rows.append(RowTuple(row));
    return py::make_tuple(rows, output.result.bStopped || output.result.bSourceStopped,
                          NameList(output.astrUnshared), NameList(output.astrChanged),
                          NameList(output.astrMissing));
  }

 private:
  // The worker reads this by reference during a query, which the query's join keeps within the
  // life of the object.
  CCollectionIndex m_index;
};

// (pairs as tuples, failures as (file number, message, reason), stopped)
py::tuple AllPairs(const std::vector<std::string>& astrFiles, const std::string& strDirectory,
                   std::int32_t nWindow, double dMinShared, int nJobs, const py::object& progress) {
  PairsJob job;
  job.window = TakeWindow(nWindow);
  // Written as a negated range so that NaN, which fails both comparisons, is refused as well.
  if (!(dMinShared >= 0.0 && dMinShared <= 1.0)) throw py::value_error(kMinSharedMessage);
  job.dMinShared = dMinShared;
  job.nJobs = TakeJobs(nJobs);
  job.astrFiles = astrFiles;
  job.strDirectory = strDirectory;
  CRunControl control(!progress.is_none());
  // Each file counts twice, once when indexed and once when paired: 5 files make 10 steps.
  control.SetTotal(2 * static_cast<long>(astrFiles.size()));
  bool bStopAsked = false;
  const PairsResult result = RunWatched<PairsResult>(control, progress, bStopAsked,
                                                     [&] { return RunPairs(job, control); });
  // Lack of memory raises and drops whatever was found, while files that could not be read are
  // returned in the failures list beside the pairs.
  if (result.bNoMemory) {
    PyErr_SetString(PyExc_MemoryError,
                    "Unable to allocate enough memory for the index of the files.");
    throw py::error_already_set();
  }
  py::list pairs;
  for (const PairFields& pair : result.pairs) {
    pairs.append(py::make_tuple(pair.nFileA, pair.nFileB, pair.dAInB, pair.dBInA, pair.nLengthA,
                                pair.nLengthB));
  }
  py::list failures;
  for (const FileFailure& failure : result.failures) {
    failures.append(py::make_tuple(failure.nFile, py::bytes(failure.strMessage),
                                   py::bytes(failure.strSystemReason)));
  }
  return py::make_tuple(pairs, failures, result.bStopped);
}

}  // namespace

}  // namespace zentor::python

// The name given here must match the file name of the extension module, or Python cannot import
// it.
PYBIND11_MODULE(_zentor, module) {
  using namespace zentor::python;
  module.doc() = "Native part of the zentor module; use the functions of the zentor package.";
  // The argument names follow the order of the C++ parameters and are the keywords Python callers
  // can use.
  module.def("compare", &Compare, py::arg("source"), py::arg("source_is_path"), py::arg("targets"),
             py::arg("target_is_path"), py::arg("names"), py::arg("directory"), py::arg("window"),
             py::arg("quick_filter"), py::arg("jobs"), py::arg("segments"), py::arg("progress"),
             "Compares the source with each target; gives (rows, stopped).");
  module.def("all_pairs", &AllPairs, py::arg("files"), py::arg("directory"), py::arg("window"),
             py::arg("min_shared"), py::arg("jobs"), py::arg("progress"),
             "Compares every file with every other; gives (pairs, failures, stopped).");
  py::class_<CPyIndex>(module, "Index")
      .def(py::init<const std::string&>(), py::arg("path"))
      .def_property_readonly("window", &CPyIndex::Window)
      .def_property_readonly("files", &CPyIndex::Files)
      .def("query", &CPyIndex::Query, py::arg("source"), py::arg("source_is_path"),
           py::arg("quick_filter"), py::arg("jobs"), py::arg("segments"), py::arg("progress"),
           "Compares the source with the indexed files its anchors meet; gives (rows, stopped, "
           "unshared, changed, missing).");
}
