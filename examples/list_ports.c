/* Lists the serial ports of this machine through the control "Quorvel_2.CommInfo":
 *   list_ports
 * prints one line per port found, in port order: "COM3 free" or "COM4 busy". */
#include "platform/automation/automation.h"

#include <stdio.h>

/* CommInfo's EnumAll, and the Item and Count of the collection it returns. */
#define DISPID_ENUMALL 0x60030000
#define DISPID_ITEM 0
#define DISPID_COUNT 2

/* A SimpleInfo record as it lies in memory. */
typedef struct {
    SHORT PortNumber;    /* offset 0 */
    VARIANT_BOOL IsBusy; /* offset 2 */
    VARIANT_BOOL Exist;  /* offset 4 */
} SimpleInfo;

/* Calls a member with no argument or one, by its dispatch identifier; the result lands in
 * result, which the caller clears. */
static HRESULT Call(IDispatch* object, DISPID id, WORD flags, VARIANT* argument, VARIANT* result) {
    DISPPARAMS params = {argument, NULL, argument != NULL ? 1 : 0, 0};
    VariantInit(result);
    return object->lpVtbl->Invoke(object, id, &IID_NULL, 0, flags, &params, result, NULL, NULL);
}

int main(void) {
    OleInitialize(NULL);
    const OLECHAR progId[] = u"Quorvel_2.CommInfo";
    CLSID clsid;
    IDispatch* info = NULL;
    if (CLSIDFromProgID(progId, &clsid) != S_OK ||
        CoCreateInstance(&clsid, NULL, CLSCTX_INPROC_SERVER, &IID_IDispatch, (void**)&info) !=
            S_OK) {
        fprintf(stderr, "Quorvel_2.CommInfo is not registered\n");
        return 1;
    }

    /* EnumAll probes the ports 1 to 256 and returns the ports that exist as a collection. */
    VARIANT ports;
    VARIANT count;
    if (Call(info, DISPID_ENUMALL, DISPATCH_METHOD, NULL, &ports) != S_OK ||
        ports.vt != VT_DISPATCH ||
        Call(ports.u.pdispVal, DISPID_COUNT, DISPATCH_PROPERTYGET, NULL, &count) != S_OK) {
        fprintf(stderr, "EnumAll failed\n");
        return 1;
    }
    /* The items are SimpleInfo records, by position from 1. */
    for (LONG position = 1; position <= count.u.lVal; position++) {
        VARIANT index = {.vt = VT_I4};
        index.u.lVal = position;
        VARIANT item;
        if (Call(ports.u.pdispVal, DISPID_ITEM, DISPATCH_METHOD, &index, &item) == S_OK &&
            item.vt == VT_RECORD) {
            const SimpleInfo* port = (const SimpleInfo*)item.u.brecVal.pvRecord;
            printf("COM%d %s\n", port->PortNumber, port->IsBusy ? "busy" : "free");
        }
        VariantClear(&item);
    }

    VariantClear(&ports);
    info->lpVtbl->Release(info);
    OleUninitialize();
    return 0;
}
