// What a document sees of the automation document objects that clients hold on it (CTolvanAutoDoc
// implements this interface): the document keeps them in a list it does not own.
#pragma once

#include <cstdint>

class CTolvanAutoDocInterface {
  public:
    virtual ~CTolvanAutoDocInterface() = default;
    // The document lets the object go: its document reference becomes null, and it answers its clients
    // as an object whose document has closed.
    virtual void DetachDocument() = 0;
    // The user confirmed a pick in the external-select mode, or cancelled it: the record number and the
    // element number, -1 for none.
    virtual void OnExternalSelection(int32_t recordNumber, int32_t elementNumber) = 0;
};
