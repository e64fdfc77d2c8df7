// CZEB_String in the property archive: the string record of CZEB_Archive (kept apart so that a program
// using strings alone does not link the archive).
#include "TolvanCore/CZEB_Archive.h"
#include "TolvanCore/CZEB_String.h"

bool CZEB_String::Serialize(CZEB_Archive& ar) {
    return ar.SerializeString(*this);
}
