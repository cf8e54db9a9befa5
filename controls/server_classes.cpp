#include "controls/server_classes.h"

#include "controls/comm_info_object.h"
#include "controls/comm_object.h"
#include "controls/default_transports.h"
#include "controls/toolbox_images.h"
#include "controls/type_library.h"

namespace portlynx {

std::span<const ServerClass> serverClasses() {
    static const ServerClass classes[] = {
        {kCommClassId, "Quorvel_2.Comm", "Comm", kCommBitmap,
         [] {
             return static_cast<IUnknown*>(static_cast<IDispatch*>(new CommObject(makeTransports)));
         }},
        {kCommInfoClassId, "Quorvel_2.CommInfo", "CommInfo", kCommInfoBitmap,
         [] { return static_cast<IUnknown*>(static_cast<IDispatch*>(new CommInfoObject)); }},
    };
    return classes;
}

} // namespace portlynx
