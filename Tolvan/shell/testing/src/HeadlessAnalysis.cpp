// The drawing analysis without its dialog.
#include "shell_testing/HeadlessAnalysis.h"

#include "shell/CDrawingAnalysis.h"
#include "shell/CKorvoDoc.h"

namespace shell_testing {

// Runs the analysis and blocks until its worker ends; if it cannot start or does not succeed, the
// caller's layers and total are left as they were, since they are filled only after success.
int RunAnalysisHeadless(VN_Document& core, VN_LayerHandler& levels, VN_LayerHandler& fcodes, int32_t& total) {
    CDrawingAnalysis analysis(core);
    if (!analysis.Start()) return CAnalysisOutcome::kCancelled;
    analysis.Join();
    if (analysis.GetResult() != vn_ret::Success) return CAnalysisOutcome::kFailed;
    analysis.GetUsedLayers(levels, fcodes);
    analysis.GetBucketTotal(total);
    return CAnalysisOutcome::kDone;
}

}  // namespace shell_testing
