// All geometry value types and numeric rules of the drawing device in one include.
#pragma once

#include "vn_device/BoxHelpers.h"
#include "vn_device/CBox.h"
#include "vn_device/CMatrix3.h"
#include "vn_device/CPoint.h"
#include "vn_device/CRect.h"
#include "vn_device/NumericRules.h"
