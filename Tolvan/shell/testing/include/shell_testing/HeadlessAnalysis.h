// The drawing analysis of a document's open without its dialog, for the hooks of tests and benchmarks:
// the worker runs and is joined, and its outcome is handed over as the dialog would.
#pragma once

#include <cstdint>

class VN_Document;
class VN_LayerHandler;

namespace shell_testing {

// A CKorvoDoc::Hooks::runAnalysis: a CAnalysisOutcome code, the used sets and the bucket total filled on
// kDone.
int RunAnalysisHeadless(VN_Document& core, VN_LayerHandler& levels, VN_LayerHandler& fcodes, int32_t& total);

}  // namespace shell_testing
