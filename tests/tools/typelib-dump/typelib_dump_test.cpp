// The registered type library, printed by typelib-dump, holds the published types, members,
// records and enumerations.
#include "tests/support/typelib_dump_output.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace {

// Holds the dump as a list of lines that the tests only read. Tests look at it in two ways: has()
// wants one complete line, while linesStartingWith() collects a group whose order, size or absence
// is then checked.
class TypelibDump : public ::testing::Test {
protected:
    // GoogleTest calls this once before the first test of the suite, so the dump is fetched a
    // single time however many tests run. It must be static, and so must the list it fills.
    static void SetUpTestSuite() { s_lines = test::typelibDumpLines(); }

    // The lines that start with the prefix, in order.
    static QStringList linesStartingWith(const QString& prefix) {
        QStringList found;
        for (const QString& line : s_lines)
            if (line.startsWith(prefix))
                found << line;
        return found;
    }

    // Compares whole lines with regard to case, so one additional flag or a changed space makes an
    // expected line count as missing. It says nothing about further lines that the dump may hold.
    static bool has(const QString& line) { return s_lines.contains(line); }

    // Empty until SetUpTestSuite has run. Being inline, it needs no separate definition outside
    // the class.
    static inline QStringList s_lines;
};

TEST_F(TypelibDump, DescribesTheLibrary) {
    // value(0) gives an empty string for an empty list, so a dump without lines fails the
    // comparison instead of reading out of bounds. The library line has to come first, and its
    // types=47 has to agree with the types numbered 0 to 46 in the next test.
    EXPECT_EQ(s_lines.value(0),
              QStringLiteral("library Quorvel_2 {E5BFBB10-16C2-4D6E-B91D-DBAD2190AD9A} "
                             "version=1.0 lcid=1033 flags=control "
                             "help=\"Kolvaro SerialAPI & Net v2.1\" helpfile=none types=47"));
}

TEST_F(TypelibDump, HoldsTheFortySevenTypesInOrder) {
    // The number is the position of the type in the library, so a type inserted or moved shifts
    // the numbers after it and fails the test. Types 0 to 9 are pairs, a dispatch interface
    // followed by its class; the event interfaces __Comm and __CommInfo come after them, then the
    // records and enumerations.
    const QStringList expected = {
        "type 0 dispatch _Comm {C511F41F-11BD-4B06-8BE3-FF882138F492}",
        "type 1 coclass Comm {24AED924-11A8-439D-8240-52A8B7C4384B}",
        "type 2 dispatch _ILinkora {21FB8B99-AA0C-4DB6-A2D7-C221EA33549F}",
        "type 3 coclass ILinkora {701D34BE-E201-42AC-B878-38C34BAFC6FD}",
        "type 4 dispatch _CommInfo {8E52CE4B-1D08-496E-BFD3-C620F509D064}",
        "type 5 coclass CommInfo {13ED54A2-EA35-4B72-ADBE-90FC9830216C}",
        "type 6 dispatch _cCommApi {CFED4B70-7F6D-4F2A-88E6-B619A812CA1D}",
        "type 7 coclass cCommApi {425D27F4-C497-4BBE-8DF7-DEDED5B64C83}",
        "type 8 dispatch _cCommSupport {C5ECFE95-2D82-4710-B7E9-176DE147A5D7}",
        "type 9 coclass cCommSupport {B1591741-E368-49BE-8218-E85D31250020}",
        "type 10 dispatch __Comm {D930B90B-6D00-4DD9-A3ED-C1172EAD0B7C}",
        "type 11 dispatch __CommInfo {5E7F9A00-B13D-4CC4-91B7-D644E43398B5}",
        "type 12 enum enCommSource {0FB5C5C6-675F-46DD-8BCA-692529036A46}",
        "type 13 record SimpleInfo {080303CC-78D4-4820-AA2A-B3D44251D844}",
        "type 14 enum enConst {DEED7DDC-91AA-48C3-AC6D-8CB0CFA83260}",
        "type 15 enum enSettableData {2B1D1D43-E394-462B-A435-3009D230FD4F}",
        "type 16 enum enSettableStopParity {F099D707-D4DB-4FAA-8465-E9ABE6370475}",
        "type 17 enum enMaxBaud {62127DEA-74D8-40CC-9238-37377D81E306}",
        "type 18 enum enProvSubType {6B634001-77BF-4EF6-9CF8-AEA89652508E}",
        "type 19 enum enProvCapabilities {DD329A0F-6EB0-4494-8CE5-96A3E2456C11}",
        "type 20 enum enSettableParams {84969284-9705-4B1A-A066-D2D7F72BE819}",
        "type 21 enum enClearCommError_Errors {9AF2E5D1-8505-4898-9A7B-C9CA98708F86}",
        "type 22 enum enBaudRate {0436043A-5CA4-45AB-8F17-4E5F2024E2E4}",
        "type 23 enum enParity {E7BB314C-7D25-4510-9F9D-5D66D57177DC}",
        "type 24 enum enStopBits {CC32874D-54AF-455A-96F8-2314BD97726F}",
        "type 25 enum enEscapeCommFunction_Func {AB511F3F-7593-46DB-B9DA-D2739C3BDE70}",
        "type 26 enum enGetCommMask_EvtMask {59CDD889-2A11-415C-8025-FA8BF35989A2}",
        "type 27 enum enPurgeComm_Flags {51452C72-9DE7-4595-BA0F-76BE8ED65940}",
        "type 28 enum enCOMSTAT_fBitFields {C1B83A5A-F501-4F1D-B91A-282432EE4FF2}",
        "type 29 enum enSetCommMask_EvtMask {1BA439B2-5CF2-4AAA-A598-7D26BC99C98D}",
        "type 30 enum enCreateFile_ShareMode {06829441-B0AB-4B98-BCD9-7772216BFB36}",
        "type 31 enum enCreateFile_DesiredAccess {FBA821D8-0668-40CE-A789-4248C9CD17CD}",
        "type 32 enum enCreateFile_CreationDisposition {FB18618F-4608-48A7-9DF9-62DC1DD9F9F6}",
        "type 33 enum enCreateFile_FlagsAndAttributes {18D15CA6-8E91-4C47-84EC-C1D30EE25481}",
        "type 34 enum enFormatMessage_Flags {9488B2C5-B784-4BAF-9050-BE97E481850C}",
        "type 35 enum enDeviceIoControl_IoControlCode {5A5336D6-E3E3-49CC-8057-56D01747F92D}",
        "type 36 enum enDeviceIoControl_EventTypes {59471E86-9819-4247-9275-69CB146E77A3}",
        "type 37 record DCB {716B344C-81DE-4548-BB0A-308DE05F82B2}",
        "type 38 record COMMCONFIG {6582D73E-6D3E-4B14-96B3-EA867E1BA295}",
        "type 39 record COMMPROP {7774D458-FB17-4FBC-B384-C437B536B1E0}",
        "type 40 record COMMTIMEOUTS {1DB17294-38EC-4765-84E5-44F927EB2F6A}",
        "type 41 record COMSTAT {EF2D873E-AA7F-431F-AEAB-49C7940E0DC6}",
        "type 42 record OVERLAPPED {4FDF8F5A-71DD-406A-9177-E6923DC9EB37}",
        "type 43 record SECURITY_ATTRIBUTES {38F1B3BB-A510-453D-B2AD-6EFAF6D822DE}",
        "type 44 enum enDtrControl {F37ADD73-0230-4F1D-B1EC-811D66D0762E}",
        "type 45 enum enRtsControl {69B227B4-4C2B-4B81-BE45-1E6F88946C82}",
        "type 46 record DCB_fBitFields {129B2F01-D3CC-4319-980C-A5BD024CFE3B}",
    };
    QStringList types;
    // Keeps the first five words of the line: "type", number, kind, name and identifier. What
    // follows, such as the flags and the size of a record, is left out here and checked for
    // selected types in other tests.
    for (const QString& line : linesStartingWith(QStringLiteral("type ")))
        types << line.section(QLatin1Char(' '), 0, 4);
    EXPECT_EQ(types, expected);
}

TEST_F(TypelibDump, MarksInterfacesAndClassesWithTheirFlags) {
    // Neighbouring string literals join into one, so a type line written in two pieces is one
    // entry. The comma ends an entry; leaving one out would merge two expected lines into one that
    // is never found. In the impl lines, "source" marks the interface through which the class
    // raises its events, while the one with only "default" is the interface that callers use.
    const char* lines[] = {
        "type 0 dispatch _Comm {C511F41F-11BD-4B06-8BE3-FF882138F492} "
        "flags=hidden|dual|nonextensible|oleautomation|dispatchable",
        "type 10 dispatch __Comm {D930B90B-6D00-4DD9-A3ED-C1172EAD0B7C} "
        "flags=hidden|nonextensible|dispatchable",
        "type 1 coclass Comm {24AED924-11A8-439D-8240-52A8B7C4384B} flags=control",
        "type 5 coclass CommInfo {13ED54A2-EA35-4B72-ADBE-90FC9830216C} flags=control",
        "type 3 coclass ILinkora {701D34BE-E201-42AC-B878-38C34BAFC6FD} "
        "flags=appobject|cancreate|predeclid",
        "type 7 coclass cCommApi {425D27F4-C497-4BBE-8DF7-DEDED5B64C83} "
        "flags=appobject|cancreate|predeclid",
        "type 9 coclass cCommSupport {B1591741-E368-49BE-8218-E85D31250020} flags=cancreate",
        "impl Comm _Comm flags=default",
        "impl Comm __Comm flags=default|source",
        "impl CommInfo __CommInfo flags=default|source",
        "impl cCommSupport _cCommSupport flags=default",
    };
    // The line is added to the failure message, because has() by itself reports only false and not
    // which entry was missing.
    for (const char* line : lines)
        EXPECT_TRUE(has(QLatin1String(line))) << line;
}

TEST_F(TypelibDump, GivesEveryMemberOfCommItsDispatchIdentifierAndParameters) {
    // A complete list, unlike the selections in the tests around it: a new, lost or reordered
    // member fails. The get and put of a property share one identifier, as MaxFrameSize does with
    // 0x6803000A. Whether a put takes its value ByRef or ByVal differs between properties and is
    // part of what is compared, so it cannot be made uniform here. About has 0xFFFFFDD8, which is
    // -552 as a signed number, the standard identifier for an about box.
    const QStringList expected = {
        "member _Comm.MaxFrameSize id=0x6803000A get () returns Long flags=bindable|displaybind",
        "member _Comm.MaxFrameSize id=0x6803000A put (ByRef value As Long) returns nothing "
        "flags=bindable|displaybind",
        "member _Comm.MarkersEndOfFrame id=0x68030009 get () returns String "
        "flags=bindable|displaybind",
        "member _Comm.MarkersEndOfFrame id=0x68030009 put (ByVal value As String) returns nothing "
        "flags=bindable|displaybind",
        "member _Comm.CommSource id=0x68030008 get () returns enCommSource "
        "flags=bindable|displaybind",
        "member _Comm.CommSource id=0x68030008 put (ByRef value As enCommSource) returns nothing "
        "flags=bindable|displaybind",
        "member _Comm.SerialPort id=0x68030007 get () returns Integer flags=bindable|displaybind",
        "member _Comm.SerialPort id=0x68030007 put (ByVal value As Integer) returns nothing "
        "flags=bindable|displaybind",
        "member _Comm.SerialBaudRate id=0x68030006 get () returns enBaudRate "
        "flags=bindable|displaybind",
        "member _Comm.SerialBaudRate id=0x68030006 put (ByVal value As enBaudRate) returns nothing "
        "flags=bindable|displaybind",
        "member _Comm.NetRemoteHost id=0x68030005 get () returns String flags=bindable|displaybind",
        "member _Comm.NetRemoteHost id=0x68030005 put (ByVal value As String) returns nothing "
        "flags=bindable|displaybind",
        "member _Comm.NetRemotePort id=0x68030004 get () returns Long flags=bindable|displaybind",
        "member _Comm.NetRemotePort id=0x68030004 put (ByVal value As Long) returns nothing "
        "flags=bindable|displaybind",
        "member _Comm.ClearBuffer id=0x6003000B method () returns nothing flags=none",
        "member _Comm.InputCount id=0x68030003 get () returns Long flags=none",
        "member _Comm.InputData id=0x68030002 get () returns String flags=none",
        "member _Comm.PeekInputData id=0x68030001 get () returns String flags=none",
        "member _Comm.CommOpen id=0x68030000 get () returns Boolean flags=none",
        "member _Comm.CommOpen id=0x68030000 put (ByRef value As Boolean) returns nothing "
        "flags=none",
        "member _Comm.OutputData id=0x6003000C method (ByRef strToSent As String, Optional ByRef "
        "TimeOut As Long = 1000) returns nothing flags=none",
        "member _Comm.RaiseCommState id=0x60030015 method () returns nothing flags=none",
        "member _Comm.RaiseError id=0x60030016 method (ByVal Number As Long, ByVal Description As "
        "String, ByVal Source As enCommSource) returns nothing flags=none",
        "member _Comm.About id=0xFFFFFDD8 method () returns nothing flags=none",
    };
    // The dot in the prefix matters: without it the members of _CommInfo would be collected too.
    // Those of __Comm do not match, since their second underscore stands where the prefix has a
    // "C".
    EXPECT_EQ(linesStartingWith(QStringLiteral("member _Comm.")), expected);
}

TEST_F(TypelibDump, GivesTheEventsAndTheOtherInterfaces) {
    // A selection, checked line by line without regard to order. Events are numbered from 1 in
    // each event interface, so OnComm and the SerialExist event both have identifier 1.
    // ClearFrameData is the one ByRef parameter of OnComm, which lets a handler pass a value back
    // to the control. The identifiers of _CommInfo go from 0x60030003 to 0x60030005 in this list,
    // so they have to be copied from the dump and not counted up.
    const char* lines[] = {
        "member __Comm.OnComm id=0x00000001 method (ByVal FrameData As String, ByVal FramesCount "
        "As Long, ByVal BufferCount As Long, ByRef ClearFrameData As Boolean) returns nothing "
        "flags=none",
        "member __Comm.ErrorComm id=0x00000002 method (ByVal Number As Long, ByVal Description As "
        "String, ByVal Source As enCommSource) returns nothing flags=none",
        "member __Comm.TimeOut id=0x00000003 method (ByVal msTime As Long, ByVal CountTO As Long) "
        "returns nothing flags=none",
        "member __Comm.CommIsOpen id=0x00000004 method (ByVal State As Boolean) returns nothing "
        "flags=none",
        "member __Comm.IncorrectFrames id=0x00000005 method () returns nothing flags=none",
        "member __CommInfo.SerialExist id=0x00000001 method (ByVal CommPort As Integer, ByVal "
        "IsBusy As Boolean, ByRef Prop As COMMPROP) returns nothing flags=none",
        "member __CommInfo.ErrMSG id=0x00000002 method (ByVal PORTNR As Integer, ByVal ERRNR As "
        "Long, ByVal Description As String) returns nothing flags=none",
        "member _CommInfo.EnumAll id=0x60030000 method () returns Collection flags=none",
        "member _CommInfo.SerialExist id=0x60030001 method (ByVal CommPort As Integer) returns "
        "SimpleInfo flags=none",
        "member _CommInfo.GetDCBinfo id=0x60030002 method (ByVal hDev As Long) returns "
        "DCB_fBitFields flags=none",
        "member _CommInfo.SerialClose id=0x60030003 method (ByVal hDev As Long) returns Boolean "
        "flags=none",
        "member _CommInfo.GetProperties id=0x60030005 method (ByVal hDev As Long) returns COMMPROP "
        "flags=none",
        "member _CommInfo.About id=0xFFFFFDD8 method () returns nothing flags=none",
        "member _ILinkora.CommOpen id=0x68030003 put (ByRef value As Boolean) returns nothing "
        "flags=none",
        "member _ILinkora.InputData id=0x68030002 get () returns String flags=none",
        "member _ILinkora.InputCount id=0x68030001 get () returns Long flags=none",
        "member _ILinkora.OutputData id=0x68030000 put (ByRef value As String) returns nothing "
        "flags=none",
    };
    for (const char* line : lines)
        EXPECT_TRUE(has(QLatin1String(line))) << line;
    // The shortened prefix covers both _cCommApi and _cCommSupport, whose members must not appear
    // in the dump. An empty dump would also satisfy this, but the loop above fails in that case.
    EXPECT_TRUE(linesStartingWith(QStringLiteral("member _cComm")).isEmpty());
}

TEST_F(TypelibDump, LaysOutTheRecords) {
    // Sizes and offsets are in bytes and describe the memory that callers share with the library,
    // so a moved field would break them even if its name stayed. The last fields show how the
    // numbers fit: Exist is a two-byte Boolean at 4, which gives SimpleInfo its size of 6, and the
    // two Integers of wcProvChar at 60 end COMMPROP at 64. In COMMCONFIG the single byte at 48 is
    // followed by padding up to 52. OVERLAPPED with 20 bytes and SECURITY_ATTRIBUTES with 12 have
    // the sizes that belong to 32-bit pointers.
    const char* lines[] = {
        "type 13 record SimpleInfo {080303CC-78D4-4820-AA2A-B3D44251D844} flags=none size=6",
        "field SimpleInfo.Exist Boolean offset=4",
        "type 46 record DCB_fBitFields {129B2F01-D3CC-4319-980C-A5BD024CFE3B} flags=none size=36",
        "field DCB_fBitFields.DtrControl enDtrControl offset=8",
        "field DCB_fBitFields.RtsControl enRtsControl offset=24",
        "field DCB_fBitFields.Dummy2 Long offset=32",
        "type 37 record DCB {716B344C-81DE-4548-BB0A-308DE05F82B2} flags=none size=28",
        "field DCB.BaudRate enBaudRate offset=4",
        "field DCB.EvtChar Byte offset=25",
        "field DCB.wReserved1 Integer offset=26",
        "type 38 record COMMCONFIG {6582D73E-6D3E-4B14-96B3-EA867E1BA295} flags=none size=52",
        "field COMMCONFIG.dcbx DCB offset=8",
        "field COMMCONFIG.wcProviderData Byte offset=48",
        "type 39 record COMMPROP {7774D458-FB17-4FBC-B384-C437B536B1E0} flags=none size=64",
        "field COMMPROP.wSettableStopParity Integer offset=42",
        "field COMMPROP.wcProvChar Integer(0 To 1) offset=60",
        "type 40 record COMMTIMEOUTS {1DB17294-38EC-4765-84E5-44F927EB2F6A} flags=none size=20",
        "type 41 record COMSTAT {EF2D873E-AA7F-431F-AEAB-49C7940E0DC6} flags=none size=12",
        "field COMSTAT.fBitFields enCOMSTAT_fBitFields offset=0",
        "type 42 record OVERLAPPED {4FDF8F5A-71DD-406A-9177-E6923DC9EB37} flags=none size=20",
        "type 43 record SECURITY_ATTRIBUTES {38F1B3BB-A510-453D-B2AD-6EFAF6D822DE} flags=none "
        "size=12",
    };
    for (const char* line : lines)
        EXPECT_TRUE(has(QLatin1String(line))) << line;
    // Only three fields of this record are named above; the count makes sure that none of the
    // others is lost or added.
    EXPECT_EQ(linesStartingWith(QStringLiteral("field DCB_fBitFields.")).size(), 14);
}

TEST_F(TypelibDump, GivesTheEnumerationsTheirValuesAndExceptions) {
    // Values are printed as signed 32-bit numbers, so a constant with only the top bit set, such
    // as H80000000 or GENERIC_READ, appears as -2147483648, while HF0000 stays positive as 983040.
    // The expected numbers are those of this library and not of the Windows headers: MAXDWORD is
    // 65535 here, where the headers have 0xFFFFFFFF. Take a new entry from the dump, not from a
    // header.
    const char* lines[] = {
        "const enCommSource.None = 0",
        "const enCommSource.TCP = 1",
        "const enCommSource.Serial = 2",
        "const enBaudRate.CBR_110 = 110",
        "const enBaudRate.CBR_256000 = 256000",
        "const enConst.H80000000 = -2147483648",
        "const enConst.HF0000 = 983040",
        "const enConst.MAXDWORD = 65535",
        "const enConst.INVALID_HANDLE_VALUE = -1",
        "const enConst.ERROR_IO_PENDING = 997",
        "const enConst.DEC_128000 = 128000",
        "const enDeviceIoControl_IoControlCode.IOCTL_SERIAL_LSRMST_INSERT = 66",
        "const enCreateFile_FlagsAndAttributes.SECURITY_ANONYMOUS = 1",
        "const enCreateFile_FlagsAndAttributes.SECURITY_IDENTIFICATION = 2",
        "const enCreateFile_FlagsAndAttributes.SECURITY_IMPERSONATION = 3",
        "const enCreateFile_FlagsAndAttributes.SECURITY_DELEGATION = 4",
        "const enCreateFile_FlagsAndAttributes.FILE_FLAG_WRITE_THROUGH = -2147483648",
        "const enCreateFile_DesiredAccess.ZERO = 0",
        "const enCreateFile_DesiredAccess.Delete = 65536",
        "const enCreateFile_DesiredAccess.GENERIC_READ = -2147483648",
        "const enCreateFile_ShareMode.NO_SHARE = 0",
        "const enFormatMessage_Flags.FORMAT_NULL = 0",
        "const enFormatMessage_Flags.FORMAT_MESSAGE_MAX_WIDTH_MASK = 255",
        "const enSetCommMask_EvtMask.NO_EVENTS = 0",
        "const enCOMSTAT_fBitFields.Txim = 64",
        "const enMaxBaud.BAUD_USER = 268435456",
        "const enProvSubType.PST_X25 = 259",
        "const enClearCommError_Errors.CE_MODE = 32768",
        "const enParity.SPACEPARITY = 4",
        "const enEscapeCommFunction_Func.CLRBREAK = 9",
        "const enRtsControl.RTS_CONTROL_TOGGLE = 3",
    };
    for (const char* line : lines)
        EXPECT_TRUE(has(QLatin1String(line))) << line;
    // The loop names six constants of enConst and five of enCreateFile_FlagsAndAttributes. The
    // totals of 58 and 25 cover the rest, so a constant that is dropped or added is noticed even
    // though its value is not compared.
    EXPECT_EQ(linesStartingWith(QStringLiteral("const enConst.")).size(), 58);
    EXPECT_EQ(linesStartingWith(QStringLiteral("const enCreateFile_FlagsAndAttributes.")).size(),
              25);
}

} // namespace
