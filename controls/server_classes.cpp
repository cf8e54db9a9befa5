/*
 * Builds one table on the first call that pairs each creatable class with its identifier, ProgID
 * and a factory, and returns a view of it. The two controls take their identifiers from constants.
 * The other three look theirs up by name and use the result unchecked, so those names must exist
 * in the type library.
 */
#include "controls/server_classes.h"

#include "controls/class_objects.h"
#include "controls/comm_info_object.h"
#include "controls/comm_object.h"
#include "controls/default_transports.h"
#include "controls/toolbox_images.h"
#include "controls/type_library.h"

namespace portlynx {

std::span<const ServerClass> serverClasses() {
    static const ServerClass classes[] = {
        {kCommClassId, "Quorvel_2.Comm", "Comm", true, kCommBitmap,
         [] {
             // Casting through IDispatch names one base as the source of IUnknown; a direct cast
             // is ambiguous for an object inheriting several interfaces.
             return static_cast<IUnknown*>(static_cast<IDispatch*>(new CommObject(makeTransports)));
         }},
        {kCommInfoClassId, "Quorvel_2.CommInfo", "CommInfo", true, kCommInfoBitmap,
         [] { return static_cast<IUnknown*>(static_cast<IDispatch*>(new CommInfoObject)); }},
        {findType("ILinkora")->guid, "Quorvel_2.ILinkora", "ILinkora", false, 0,
         [] { return static_cast<IUnknown*>(static_cast<IDispatch*>(new LinkoraObject)); }},
        {findType("cCommApi")->guid, "Quorvel_2.cCommApi", "cCommApi", false, 0,
         [] {
             return static_cast<IUnknown*>(static_cast<IDispatch*>(
                 new MemberlessObject("_cCommApi", "Quorvel_2.cCommApi")));
         }},
        {findType("cCommSupport")->guid, "Quorvel_2.cCommSupport", "cCommSupport", false, 0,
         [] {
             return static_cast<IUnknown*>(static_cast<IDispatch*>(
                 new MemberlessObject("_cCommSupport", "Quorvel_2.cCommSupport")));
         }},
    };
    return classes;
}

} // namespace portlynx
