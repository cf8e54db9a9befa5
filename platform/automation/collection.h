#pragma once
// The runtime's collection object as servers return it: values under text keys, read by the
// standard identifiers Item (the default member, by key or by 1-based position), Count, and
// _NewEnum, which hands out an IEnumVARIANT for For Each. The collection is read-only for hosts.
#include "platform/automation/automation.h"

#include <QString>

#include <vector>

namespace automation {

inline constexpr DISPID kCollectionItem = DISPID_VALUE;
inline constexpr DISPID kCollectionCount = 2;
inline constexpr DISPID kCollectionNewEnum = DISPID_NEWENUM;

struct CollectionItem {
    QString key;
    VARIANT value;
};

// A new collection holding one reference; it takes over the values, in their order.
IDispatch* newCollection(std::vector<CollectionItem> items);

} // namespace automation
