// The workspace tests' item tree.
#include "WorkspaceLayout.h"

#include <memory>

#include "query/workspace/CWorkspaceDrawing.h"
#include "query/workspace/CWorkspaceProgram.h"
#include "query/workspace/CWorkspaceQuery.h"
#include "query/workspace/CWorkspaceRoot.h"

// Fills the given root with two folders, A and B, building each branch from the inside out before
// handing it to its parent.
void BuildWorkspaceLayout(CWorkspaceRoot& root) {
    auto a = std::make_unique<CWorkspaceFolder>("A");
    auto a1 = std::make_unique<CWorkspaceFolder>("A1");
    // Children go in before the std::move below, which leaves the local pointer null; the same
    // holds for drawing, program, a and b.
    a1->AddChild(std::make_unique<CWorkspaceFolder>("A2"));
    a->AddChild(std::move(a1));
    a->AddChild(CWorkspaceQuery::ForFile("/q/qA.qry"));
    root.AddChild(std::move(a));
    auto b = std::make_unique<CWorkspaceFolder>("B");
    auto drawing = CWorkspaceDrawing::ForFile("/maps/dB.grf");
    drawing->SetValue(12);
    const uint8_t blob[] = {1, 2, 3};
    drawing->SetBlob(blob);
    b->AddChild(std::move(drawing));
    auto program = CWorkspaceProgram::ForFile("/bin/pB");
    program->SetArguments("--x 'y z'");
    b->AddChild(std::move(program));
    root.AddChild(std::move(b));
}
