// CVNRenderDocument: a drawing document core as its views' render threads see it. A view holds one per
// document it shows (its own drawing and each redline overlay).
#pragma once

#include <cstdint>
#include <memory>

#include "vn_draw/RenderInterfaces.h"

class VN_Document;

// Refers to the document without owning it; the document must outlive this object and every render
// job made from it.
class CVNRenderDocument final : public CRenderDocument {
  public:
    explicit CVNRenderDocument(VN_Document& document) : m_document(document) {}

    uint32_t CheckFileAccess(bool prompt) override;
    // A job over a render cursor of the document; null when no cursor can be had.
    std::unique_ptr<CRenderJob> CreateRenderJob() override;
    vn_ret FindText(uint32_t& position, VN_FindFlags flags, const CZEB_String& text, CScanProgress& scan,
                    const VN_DbFormat* format, const CZEB_EventBase* cancel) override;

    VN_Document& GetDocument() const { return m_document; }

  private:
    VN_Document& m_document;
};
