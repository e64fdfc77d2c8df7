// Fuzz target of the property archive loader (query files ".qry" and every stored property bag).
// Beyond not crashing, it checks that a stream which loads stores again into bytes that load back and
// store identically, and that a stream of unknown size loads exactly when a seekable one does.
#include <cstdint>
#include <cstdlib>
#include <ostream>
#include <sstream>
#include <streambuf>
#include <string>

#include "TolvanCore/CZEB_Archive.h"
#include "TolvanCore/CZEB_PropertyBag.h"

namespace {

// A stream that cannot seek, so the loader cannot learn its size.
class PipeBuf : public std::streambuf {
  public:
    explicit PipeBuf(std::string bytes) : m_bytes(std::move(bytes)) {
        setg(m_bytes.data(), m_bytes.data(), m_bytes.data() + m_bytes.size());
    }

  private:
    std::string m_bytes;
};

// A stream buffer that discards what it gets.
class NullBuf : public std::streambuf {
  protected:
    int_type overflow(int_type c) override { return traits_type::not_eof(c); }
    std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
};

std::string Store(CZEB_PropertyBag& bag) {
    std::stringstream out(std::ios::in | std::ios::out | std::ios::binary);
    if (!bag.Store(out)) std::abort();
    return out.str();
}

// Reads every element of every value through every conversion.
void Touch(const CZEB_PropertyNode& node, std::ostream& sink) {
    for (const auto& [name, value] : node.GetValues()) {
        value->Dump(sink);
        for (int32_t i = -1; i <= value->GetCount(); ++i) {
            sink << value->GetString(i) << value->GetLong(i) << value->GetDouble(i) << value->GetBool(i);
            if (const char* text = value->GetText(i);
                text != nullptr && value->GetType() != CZEB_PropertyValue::kBlobs)
                sink << text;
        }
    }
    for (const auto& [name, child] : node.GetChildren())
        Touch(*child, sink);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);

    CZEB_PropertyBag bag;
    std::stringstream in(bytes, std::ios::in | std::ios::out | std::ios::binary);
    const bool loaded = bag.Load(in);

    PipeBuf pipe(bytes);
    std::iostream pipeStream(&pipe);
    CZEB_PropertyBag pipeBag;
    if (pipeBag.Load(pipeStream) != loaded) std::abort();
    if (!loaded) return 0;

    NullBuf null;
    std::ostream sink(&null);
    Touch(bag.GetRoot(), sink);

    const std::string first = Store(bag);
    if (Store(pipeBag) != first) std::abort();
    CZEB_PropertyBag again;
    std::stringstream reread(first, std::ios::in | std::ios::out | std::ios::binary);
    if (!again.Load(reread)) std::abort();
    if (Store(again) != first) std::abort();
    return 0;
}
