// The per-thread structured-exception translator install and the translator itself.
#include "TolvanCore/CZEB_SE_Translator.h"

namespace {

thread_local bool t_translatorInstalled = false;

}  // namespace

void InstallSETranslator() {
    t_translatorInstalled = true;
}

bool IsSETranslatorInstalled() {
    return t_translatorInstalled;
}

void SETranslator(uint32_t code, const void* details) {
    throw CZEB_SE_Exception(code, details);
}
