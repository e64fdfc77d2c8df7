// The status line of a query run: its codes, their texts, and the interface through which the search
// reports them (the query run dialog implements it).
#pragma once

#include <cstdint>

#include "TolvanCore/CZEB_String.h"

enum QueryStatus : std::int32_t {
    kQueryInvalidExpression = 0,
    kQueryFailedToLoad = 1,
    kQueryFailedIndexBuild = 2,
    kQueryFailedIndexRetrieve = 3,
    kQueryBuildingIndex = 5,
    kQueryProcessingPolygons = 7,
    kQueryProcessing = 8,
    kQueryComplete = 9,         // a run that ended, and every step of Next and Previous
    kQueryCompleteFailed = 10,  // a run that failed or was cancelled
};

// The text shown for a status: 9 and 10 give "Complete." with current + 1 of count; an unknown code
// "Unknown.". From the string table, in the language in use.
CZEB_String QueryStatusText(std::int32_t status, std::int32_t current, std::int32_t count);

// Receives every status as the search reaches it, on the thread that runs the search.
class CQueryStatusSink {
  public:
    virtual ~CQueryStatusSink() = default;
    virtual void SetStatus(QueryStatus status) = 0;
};
