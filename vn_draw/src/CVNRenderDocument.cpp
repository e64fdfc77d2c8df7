// The drawing document core behind the render thread's document interface.
#include "vn_draw/CVNRenderDocument.h"

#include <new>

#include "VN_Doc/VN_Document.h"
#include "vn_draw/CFindRequest.h"

static_assert(CRenderDocument::kFileReachable == VN_Document::kFileReachable);

namespace {

// One render cursor of the document: the render draws through it and a stop stops only it.
class CVNRenderJob final : public CRenderJob {
  public:
    CVNRenderJob(VN_Document& document, VN_RenderCursor* cursor) : m_document(document), m_cursor(cursor) {}
    ~CVNRenderJob() override {
        (void)m_document.DeleteRenderCursor(m_cursor);  // refuses only null, which m_cursor never is
    }
    CVNRenderJob(const CVNRenderJob&) = delete;
    CVNRenderJob& operator=(const CVNRenderJob&) = delete;

    vn_ret Render(const CBox& area, CDrawDevice& device, CScanProgress& filter) override {
        return m_document.RenderArea(m_cursor, area, device, filter);
    }
    vn_ret Stop() override { return m_document.StopRender(m_cursor); }

  private:
    VN_Document& m_document;
    VN_RenderCursor* const m_cursor;  // owned, never null
};

}  // namespace

uint32_t CVNRenderDocument::CheckFileAccess(bool prompt) {
    return m_document.CheckFileAccess(prompt);
}

std::unique_ptr<CRenderJob> CVNRenderDocument::CreateRenderJob() {
    VN_RenderCursor* cursor = m_document.CreateRenderCursor();
    if (!cursor) return nullptr;
    std::unique_ptr<CRenderJob> job(new (std::nothrow) CVNRenderJob(m_document, cursor));
    if (!job) (void)m_document.DeleteRenderCursor(cursor);  // not null: refused only for null
    return job;
}

vn_ret CVNRenderDocument::FindText(uint32_t& position, VN_FindFlags flags, const CZEB_String& text,
                                   CScanProgress& scan, const VN_DbFormat* format,
                                   const CZEB_EventBase* cancel) {
    return m_document.FindText(position, flags, text.GetString(), scan, format, cancel);
}
