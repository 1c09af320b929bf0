/*
 * client_sdk.h - the C interface of the device-cloud client library
 * (libclient.so.3), as simcloud provides it.
 *
 * Conventions that hold for every function below:
 * - Requests take a request id from ZJ_GetOneReqId() and return 0 when they
 *   accepted the request. The answer comes later, exactly once, on an SDK
 *   thread, through the callback installed for its payload, with the same id.
 *   A refused request (non-zero return) is never answered.
 * - Callbacks run on SDK threads, never inside the request call. Every
 *   pointer they receive (texts, lists, records, bytes) belongs to the SDK and
 *   is valid only during the call.
 * - Texts are NUL-terminated UTF-8; callbacks receive them as unsigned char*.
 * - Records are laid out for x86-64; the offsets the callers read are pinned
 *   below with static assertions. Fields named aucReserved* only hold the
 *   offsets. Where a record says "stand-in's choice", the layout of those
 *   bytes is simcloud's own and no caller relies on it.
 * - Record names that callers use: stru_COS_LIST, stru_ZJ_EVENT_NODE,
 *   stru_ZJ_SERSORS, stru_ZJ_STREAM_NODE, stru_ZJ_MEDIA_SLICE_NODE,
 *   stru_ZJ_NETWORK_INFO, stru_ZJ_WIFI_INFO, stru_ZJ_AUDIO_PARAM,
 *   stru_ZJ_VIDEO_PARAM, stru_ZJ_USER_VCARD, stru_ZJ_GROUP_NODE,
 *   str_PRODUCT_ORDERINFO, stru_ZJ_AlarmPolicy_Node, stru_ZJ_AiFaceLabel_Node,
 *   stru_ZJ_CRUISE_NODE and str_zj_timepolicy_node. All other record names
 *   (and the names of fields) are the stand-in's choice; callers that read a
 *   record by offset do not depend on them.
 * - Nothing throws across this interface.
 */
#ifndef CLIENT_SDK_H
#define CLIENT_SDK_H

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#define ZJ_STATIC_ASSERT(cond, msg) static_assert(cond, msg)
#else
#define ZJ_STATIC_ASSERT(cond, msg) _Static_assert(cond, msg)
#endif

#if defined(__GNUC__)
#define ZJ_API __attribute__((visibility("default")))
#define ZJ_PRINTF_FORMAT(fmt, args) __attribute__((format(printf, fmt, args)))
#else
#define ZJ_API
#define ZJ_PRINTF_FORMAT(fmt, args)
#endif

#define ZJ_CHECK_OFFSET(type, field, off)                                                                              \
    ZJ_STATIC_ASSERT(offsetof(type, field) == (off), #type "." #field " must lie at +" #off)
#define ZJ_CHECK_SIZE(type, size) ZJ_STATIC_ASSERT(sizeof(type) == (size), "sizeof(" #type ") must be " #size)

/* ======================================================================== */
/* Lists                                                                    */
/* ======================================================================== */

struct stru_COS_LIST;

/*
 * The link that an element embeds to sit on a list (32 bytes; the records
 * below place it at fixed offsets, e.g. +576 of the 608-byte event node).
 * Cos_list_NodeInit() points pvData at the element that holds the link;
 * lists hand out that element pointer, never the link. pstList names the list
 * the link is on, or is null while the link is on none: adding a link that is
 * already on a list, or removing it from a list it is not on, does nothing.
 */
typedef struct stru_COS_LIST_NODE
{
    struct stru_COS_LIST_NODE* pstNext;
    struct stru_COS_LIST_NODE* pstPrev;
    void* pvData;
    struct stru_COS_LIST* pstList;
} stru_COS_LIST_NODE;

/*
 * A list head (24 bytes), allocated on its own or embedded in a record. A
 * zero-filled head is an empty list. uiCount is the number of links on the
 * list; callers read it directly (the group node's device list). The head and
 * tail pointers are the SDK's own.
 */
typedef struct stru_COS_LIST
{
    unsigned int uiCount;
    unsigned int uiReserved;
    stru_COS_LIST_NODE* pstHead;
    stru_COS_LIST_NODE* pstTail;
} stru_COS_LIST;

/*
 * Walk state for Cos_ListLoopHead/Cos_ListLoopNext, owned by the caller
 * (usually a local). The successor is taken before an element is handed out,
 * so the element just returned may be unlinked, and freed, before asking for
 * the next one. Unlinking any other element of the list during the walk is not
 * allowed.
 */
typedef struct stru_COS_LIST_ITERATOR
{
    stru_COS_LIST_NODE* pstCurrent;
    stru_COS_LIST_NODE* pstNext;
    const stru_COS_LIST* pstList;
    void* pvReserved;
} stru_COS_LIST_ITERATOR;

ZJ_CHECK_SIZE(stru_COS_LIST_NODE, 32);
ZJ_CHECK_SIZE(stru_COS_LIST, 24);
ZJ_CHECK_OFFSET(stru_COS_LIST, uiCount, 0);

/* ======================================================================== */
/* Enumerations. They travel as int arguments, and the other side may pass  */
/* any int: in C++ they have int as fixed underlying type, so every int is  */
/* a valid value of them.                                                   */
/* ======================================================================== */

#ifdef __cplusplus
#define ZJ_ENUM_INT : int
#else
#define ZJ_ENUM_INT
#endif

typedef enum enum_ZJ_SERVER_STATUS ZJ_ENUM_INT {
    EN_ZJ_SERVER_STATUS_OFFLINE = 0,
    EN_ZJ_SERVER_STATUS_CONNECTING = 1,
    EN_ZJ_SERVER_STATUS_CONNECTED = 2,
    EN_ZJ_SERVER_STATUS_LOGGING_IN = 3,
    EN_ZJ_SERVER_STATUS_LOGGED_IN = 4
} enum_ZJ_SERVER_STATUS;

/* The reason (second value of the server-status push) of a forced logout. */
#define ZJ_SERVER_REASON_LOGGED_IN_ELSEWHERE 2008

/* Device status; 1 and 5 are online and awake, 3 online and asleep, every
 * other value offline. Both names denote the same type. */
typedef enum enum_ZJ_DEVICE_STATUS ZJ_ENUM_INT {
    EN_ZJ_DEVICE_STATUS_UNKNOWN = 0, /* never reported */
    EN_ZJ_DEVICE_STATUS_ONLINE = 1,
    EN_ZJ_DEVICE_STATUS_OFFLINE = 2,
    EN_ZJ_DEVICE_STATUS_SLEEP = 3,
    EN_ZJ_DEVICE_STATUS_AWAKE = 5 /* a low-power device, woken */
} enum_ZJ_DEVICE_STATUS;
typedef enum_ZJ_DEVICE_STATUS EN_ZJ_DEVICE_STATUS;

/* What changed in a device's configuration; receivers refresh the whole
 * device whatever the item. Values are the stand-in's choice. */
typedef enum enum_ZJ_DEVCFG_ITEM ZJ_ENUM_INT {
    EN_ZJ_DEVCFG_ITEM_ALL = 0,
    EN_ZJ_DEVCFG_ITEM_NAME = 1,
    EN_ZJ_DEVCFG_ITEM_CAMERA = 2,
    EN_ZJ_DEVCFG_ITEM_IOT = 3,
    EN_ZJ_DEVCFG_ITEM_NETWORK = 4,
    EN_ZJ_DEVCFG_ITEM_STORAGE = 5,
    EN_ZJ_DEVCFG_ITEM_PTZ = 6
} enum_ZJ_DEVCFG_ITEM;

/* Kind of a play-status push. With EN_ZJ_VOD_TYPE_PLAYBACK, status -84 means
 * the recording has ended. With EN_ZJ_VOD_TYPE_LIVE, status -85 means that the
 * stream's local recording could not be written (ZJ_RecordLiveStream). Values
 * other than 10 and -84 are the stand-in's choice. */
typedef enum enum_ZJ_VOD_TYPE ZJ_ENUM_INT { EN_ZJ_VOD_TYPE_LIVE = 1, EN_ZJ_VOD_TYPE_PLAYBACK = 10 } enum_ZJ_VOD_TYPE;

#define ZJ_PLAY_STATUS_RECORD_END (-84)
#define ZJ_PLAY_STATUS_LOCAL_RECORD_FAILED (-85)

/* Snapshot size: 2 a sub-stream picture (the library's default), 4 a
 * main-stream picture. */
typedef enum enum_ZJ_PICTURE_TYPE ZJ_ENUM_INT {
    EN_ZJ_PICTURE_TYPE_SUB = 2,
    EN_ZJ_PICTURE_TYPE_MAIN = 4
} enum_ZJ_PICTURE_TYPE;

/* The host reports its own network as 2 (connected) or 0 (none). A device's
 * current network (stru_ZJ_NETWORK_INFO) reads 8 for a SIM (4G) link; 1 is the
 * stand-in's value for a wired link. */
typedef enum enum_ZJ_NETWORK_TYPE ZJ_ENUM_INT {
    EN_ZJ_NETWORK_TYPE_NONE = 0,
    EN_ZJ_NETWORK_TYPE_WIRED = 1,
    EN_ZJ_NETWORK_TYPE_WIFI = 2,
    EN_ZJ_NETWORK_TYPE_CONNECTED = 2,
    EN_ZJ_NETWORK_TYPE_SIM = 8
} enum_ZJ_NETWORK_TYPE;

/* Also the language codes of recognition labels. */
typedef enum enum_ZJ_DEVICE_LANGURAGE ZJ_ENUM_INT {
    EN_ZJ_DEVICE_LANGURAGE_ZH_CN = 1,
    EN_ZJ_DEVICE_LANGURAGE_EN = 2,
    EN_ZJ_DEVICE_LANGURAGE_ZH_TW = 3
} enum_ZJ_DEVICE_LANGURAGE;

typedef enum enum_ZJ_VERIFYCODE_TYPE ZJ_ENUM_INT {
    EN_ZJ_VERIFYCODE_TYPE_REGIST = 0,
    EN_ZJ_VERIFYCODE_TYPE_RESETPWD = 1
} enum_ZJ_VERIFYCODE_TYPE;

/* 3 accompanies an e-mail registration, 255 the mobile requests. */
typedef enum enum_ZJ_VERIFYCODE_PLATTYPE ZJ_ENUM_INT {
    EN_ZJ_VERIFYCODE_PLATTYPE_EMAIL = 3,
    EN_ZJ_VERIFYCODE_PLATTYPE_MOBILE = 255
} enum_ZJ_VERIFYCODE_PLATTYPE;

/* Third-party account kinds; passed through unchanged. Values are the
 * stand-in's choice. */
typedef enum enum_ZJ_ACCOUNT_TYPE ZJ_ENUM_INT {
    EN_ZJ_ACCOUNT_TYPE_NONE = 0,
    EN_ZJ_ACCOUNT_TYPE_WECHAT = 1,
    EN_ZJ_ACCOUNT_TYPE_QQ = 2,
    EN_ZJ_ACCOUNT_TYPE_APPLE = 3
} enum_ZJ_ACCOUNT_TYPE;

/* Operating system a LAN discovery reports; passed through. Stand-in values. */
typedef enum enum_zj_os_type ZJ_ENUM_INT {
    EN_ZJ_OS_TYPE_UNKNOWN = 0,
    EN_ZJ_OS_TYPE_LINUX = 1,
    EN_ZJ_OS_TYPE_LITEOS = 2,
    EN_ZJ_OS_TYPE_RTOS = 3
} enum_zj_os_type;

/* Device kind a LAN discovery reports; passed through. Stand-in values. */
typedef enum enum_ZJ_DEV_TYPE ZJ_ENUM_INT {
    EN_ZJ_DEV_TYPE_UNKNOWN = 0,
    EN_ZJ_DEV_TYPE_IPC = 1,
    EN_ZJ_DEV_TYPE_NVR = 2,
    EN_ZJ_DEV_TYPE_DOORBELL = 3
} enum_ZJ_DEV_TYPE;

typedef enum enum_ZJ_PTZ_CONTROL_TYPE ZJ_ENUM_INT {
    EN_ZJ_PTZ_CONTROL_TYPE_STOP = 0,
    EN_ZJ_PTZ_CONTROL_TYPE_UP = 1,
    EN_ZJ_PTZ_CONTROL_TYPE_DOWN = 2,
    EN_ZJ_PTZ_CONTROL_TYPE_LEFT = 3,
    EN_ZJ_PTZ_CONTROL_TYPE_RIGHT = 4
} enum_ZJ_PTZ_CONTROL_TYPE;

/* Light mode of a camera. 0 is the smart mode for every light; 1 and 2 depend
 * on the light: with a lamp 1 is smart infrared and 2 full colour; with only an
 * infrared LED 1 is forced infrared and 2 forced off (listed as 0, 2, 1). */
typedef enum enum_ZJ_IRMODE ZJ_ENUM_INT {
    EN_ZJ_IRMODE_SMART = 0,
    EN_ZJ_IRMODE_MODE1 = 1,
    EN_ZJ_IRMODE_MODE2 = 2
} enum_ZJ_IRMODE;

ZJ_STATIC_ASSERT(sizeof(enum_ZJ_SERVER_STATUS) == sizeof(int), "int-sized enum");
ZJ_STATIC_ASSERT(sizeof(enum_ZJ_DEVICE_STATUS) == sizeof(int), "int-sized enum");
ZJ_STATIC_ASSERT(sizeof(enum_ZJ_DEVCFG_ITEM) == sizeof(int), "int-sized enum");
ZJ_STATIC_ASSERT(sizeof(enum_ZJ_VOD_TYPE) == sizeof(int), "int-sized enum");
ZJ_STATIC_ASSERT(sizeof(enum_ZJ_PICTURE_TYPE) == sizeof(int), "int-sized enum");
ZJ_STATIC_ASSERT(sizeof(enum_ZJ_NETWORK_TYPE) == sizeof(int), "int-sized enum");
ZJ_STATIC_ASSERT(sizeof(enum_ZJ_DEVICE_LANGURAGE) == sizeof(int), "int-sized enum");
ZJ_STATIC_ASSERT(sizeof(enum_ZJ_VERIFYCODE_TYPE) == sizeof(int), "int-sized enum");
ZJ_STATIC_ASSERT(sizeof(enum_ZJ_VERIFYCODE_PLATTYPE) == sizeof(int), "int-sized enum");
ZJ_STATIC_ASSERT(sizeof(enum_ZJ_ACCOUNT_TYPE) == sizeof(int), "int-sized enum");
ZJ_STATIC_ASSERT(sizeof(enum_zj_os_type) == sizeof(int), "int-sized enum");
ZJ_STATIC_ASSERT(sizeof(enum_ZJ_DEV_TYPE) == sizeof(int), "int-sized enum");
ZJ_STATIC_ASSERT(sizeof(enum_ZJ_PTZ_CONTROL_TYPE) == sizeof(int), "int-sized enum");
ZJ_STATIC_ASSERT(sizeof(enum_ZJ_IRMODE) == sizeof(int), "int-sized enum");

/* ======================================================================== */
/* Events                                                                   */
/* ======================================================================== */

/* One device event (608 bytes). The event id is acEventId, or acEventIdAlt
 * when acEventId is empty. Event types: 100000 motion, 100001 human, 100002
 * face recognition, 100009 car, 100016 number plate, 100020 e-bike, 200002
 * bird, 100100 / 103401 / 103700 calls from the device. */
typedef struct stru_ZJ_EVENT_NODE
{
    unsigned int uiReserved0;
    int iEventType; /* +4 */
    unsigned char aucReserved1[76];
    char acEventId[64];    /* +84 */
    char acEventIdAlt[64]; /* +148 */
    char acTime[64];       /* +212 "yyyy-MM-dd HH:mm:ss", local */
    char acText[256];      /* +276 */
    unsigned char aucReserved2[4];
    int iValue536; /* +536 */
    int iValue540; /* +540 */
    int iValue544; /* +544 */
    unsigned char aucReserved3[4];
    stru_COS_LIST stReconList; /* +552 of stru_ZJ_EVENT_RECON_NODE */
    stru_COS_LIST_NODE stNode; /* +576 */
} stru_ZJ_EVENT_NODE;
ZJ_CHECK_OFFSET(stru_ZJ_EVENT_NODE, iEventType, 4);
ZJ_CHECK_OFFSET(stru_ZJ_EVENT_NODE, acEventId, 84);
ZJ_CHECK_OFFSET(stru_ZJ_EVENT_NODE, acEventIdAlt, 148);
ZJ_CHECK_OFFSET(stru_ZJ_EVENT_NODE, acTime, 212);
ZJ_CHECK_OFFSET(stru_ZJ_EVENT_NODE, acText, 276);
ZJ_CHECK_OFFSET(stru_ZJ_EVENT_NODE, iValue536, 536);
ZJ_CHECK_OFFSET(stru_ZJ_EVENT_NODE, iValue540, 540);
ZJ_CHECK_OFFSET(stru_ZJ_EVENT_NODE, iValue544, 544);
ZJ_CHECK_OFFSET(stru_ZJ_EVENT_NODE, stReconList, 552);
ZJ_CHECK_OFFSET(stru_ZJ_EVENT_NODE, stNode, 576);
ZJ_CHECK_SIZE(stru_ZJ_EVENT_NODE, 608);

/* One AI recognition of an event (name and link offset +320 are the
 * stand-in's choice). The box is in fractions of the picture (0..1). */
typedef struct stru_ZJ_EVENT_RECON_NODE
{
    int iIndex;  /* +0 for birds, the index of the event picture */
    int iValue4; /* +4 */
    double dX;   /* +8 */
    double dY;
    double dWidth;
    double dHeight;
    char acFaceId[64];            /* +40 AI / face picture id */
    char acText2[64];             /* +104 */
    char acName[64];              /* +168 the recognised person's name */
    char acText4[64];             /* +232 */
    stru_COS_LIST stIdentifyList; /* +296 of stru_ZJ_EVENT_IDENTIFY_NODE */
    stru_COS_LIST_NODE stNode;    /* +320 */
} stru_ZJ_EVENT_RECON_NODE;
ZJ_CHECK_OFFSET(stru_ZJ_EVENT_RECON_NODE, iValue4, 4);
ZJ_CHECK_OFFSET(stru_ZJ_EVENT_RECON_NODE, dX, 8);
ZJ_CHECK_OFFSET(stru_ZJ_EVENT_RECON_NODE, dHeight, 32);
ZJ_CHECK_OFFSET(stru_ZJ_EVENT_RECON_NODE, acFaceId, 40);
ZJ_CHECK_OFFSET(stru_ZJ_EVENT_RECON_NODE, acText2, 104);
ZJ_CHECK_OFFSET(stru_ZJ_EVENT_RECON_NODE, acName, 168);
ZJ_CHECK_OFFSET(stru_ZJ_EVENT_RECON_NODE, acText4, 232);
ZJ_CHECK_OFFSET(stru_ZJ_EVENT_RECON_NODE, stIdentifyList, 296);
ZJ_CHECK_OFFSET(stru_ZJ_EVENT_RECON_NODE, stNode, 320);
ZJ_CHECK_SIZE(stru_ZJ_EVENT_RECON_NODE, 352);

/* One candidate identification (name and link offset are the stand-in's). */
typedef struct stru_ZJ_EVENT_IDENTIFY_NODE
{
    double dScore;             /* +0, 0..1 */
    stru_COS_LIST stLabelList; /* +8 of stru_ZJ_EVENT_LABEL_NODE */
    stru_COS_LIST_NODE stNode; /* +32 */
} stru_ZJ_EVENT_IDENTIFY_NODE;
ZJ_CHECK_OFFSET(stru_ZJ_EVENT_IDENTIFY_NODE, stLabelList, 8);
ZJ_CHECK_OFFSET(stru_ZJ_EVENT_IDENTIFY_NODE, stNode, 32);
ZJ_CHECK_SIZE(stru_ZJ_EVENT_IDENTIFY_NODE, 64);

/* One label of an identification, in one language (name, label width and
 * link offset are the stand-in's choice). */
typedef struct stru_ZJ_EVENT_LABEL_NODE
{
    int iLanguage;     /* +0 enum_ZJ_DEVICE_LANGURAGE value */
    char acLabel[128]; /* +4 */
    unsigned char aucReserved[4];
    stru_COS_LIST_NODE stNode; /* +136 */
} stru_ZJ_EVENT_LABEL_NODE;
ZJ_CHECK_OFFSET(stru_ZJ_EVENT_LABEL_NODE, acLabel, 4);
ZJ_CHECK_OFFSET(stru_ZJ_EVENT_LABEL_NODE, stNode, 136);
ZJ_CHECK_SIZE(stru_ZJ_EVENT_LABEL_NODE, 168);

/* One event type a device can report (ZJ_GetAlgorithmEvents; name and link
 * offset are the stand-in's choice). */
typedef struct stru_ZJ_EVENT_TYPE_NODE
{
    int iOpenFlag;             /* +0, 0 = not offered */
    int iEventType;            /* +4 */
    int iValue8;               /* +8 */
    int iFlag12;               /* +12 */
    char* pcName;              /* +16 display name, UTF-8 */
    stru_COS_LIST_NODE stNode; /* +24 */
} stru_ZJ_EVENT_TYPE_NODE;
ZJ_CHECK_OFFSET(stru_ZJ_EVENT_TYPE_NODE, iEventType, 4);
ZJ_CHECK_OFFSET(stru_ZJ_EVENT_TYPE_NODE, iValue8, 8);
ZJ_CHECK_OFFSET(stru_ZJ_EVENT_TYPE_NODE, iFlag12, 12);
ZJ_CHECK_OFFSET(stru_ZJ_EVENT_TYPE_NODE, pcName, 16);
ZJ_CHECK_SIZE(stru_ZJ_EVENT_TYPE_NODE, 56);

/* One slice of a recording timeline. Only the start text and the length are
 * read by callers; the rest is the stand-in's choice. */
typedef struct stru_ZJ_MEDIA_SLICE_NODE
{
    char acStartTime[32];      /* +0 "yyyy-MM-dd HH:mm:ss", local */
    unsigned int uiDuration;   /* +32 seconds from the start's to the last second's */
    unsigned int uiKind;       /* +36 0 continuous, 1 event clip */
    stru_COS_LIST_NODE stNode; /* +40 */
} stru_ZJ_MEDIA_SLICE_NODE;
ZJ_CHECK_OFFSET(stru_ZJ_MEDIA_SLICE_NODE, acStartTime, 0);
ZJ_CHECK_SIZE(stru_ZJ_MEDIA_SLICE_NODE, 72);

/* One file path handed in for MP4 conversion (288 bytes). */
typedef struct stru_ZJ_FILE_PATH_NODE
{
    char acPath[256];          /* +0 */
    stru_COS_LIST_NODE stNode; /* +256 */
} stru_ZJ_FILE_PATH_NODE;
ZJ_CHECK_OFFSET(stru_ZJ_FILE_PATH_NODE, stNode, 256);
ZJ_CHECK_SIZE(stru_ZJ_FILE_PATH_NODE, 288);

/* ======================================================================== */
/* Devices and cameras (records returned by synchronous getters)            */
/* ======================================================================== */

/* One SIM card of a 4G device (the meaning of the fields is the stand-in's;
 * callers pass them through). Also the element of the order info's second
 * list, which has the same int-text-text shape. */
typedef struct stru_ZJ_SIM_NODE
{
    int iSimState;       /* +0 */
    char acIccid[32];    /* +4 */
    char acOperator[64]; /* +36 */
    unsigned char aucReserved[4];
    stru_COS_LIST_NODE stNode; /* +104 */
} stru_ZJ_SIM_NODE;
ZJ_CHECK_OFFSET(stru_ZJ_SIM_NODE, acIccid, 4);
ZJ_CHECK_OFFSET(stru_ZJ_SIM_NODE, acOperator, 36);
ZJ_CHECK_SIZE(stru_ZJ_SIM_NODE, 136);

/* A device (ZJ_GetDevInfo). acDeviceId is the stand-in's choice. */
typedef struct stru_ZJ_DEVICE_INFO
{
    unsigned char aucReserved0[16];
    int iPowerMode; /* +16 >= 1 low power / battery */
    int iHasSim;    /* +20 */
    unsigned char aucReserved1[40];
    unsigned int uiSdkVersion; /* +64 e.g. 0x3060001 */
    unsigned char aucReserved2[4];
    char acDeviceId[64]; /* +72 */
    unsigned char aucReserved3[44];
    char acDeviceName[256]; /* +180 UTF-8 */
    unsigned char aucReserved4[250];
    char acGroupId[64]; /* +686 the cloud group holding the device */
    unsigned char aucReserved5[906];
    stru_COS_LIST stSimList; /* +1656 of stru_ZJ_SIM_NODE */
} stru_ZJ_DEVICE_INFO;
ZJ_CHECK_OFFSET(stru_ZJ_DEVICE_INFO, iPowerMode, 16);
ZJ_CHECK_OFFSET(stru_ZJ_DEVICE_INFO, iHasSim, 20);
ZJ_CHECK_OFFSET(stru_ZJ_DEVICE_INFO, uiSdkVersion, 64);
ZJ_CHECK_OFFSET(stru_ZJ_DEVICE_INFO, acDeviceId, 72);
ZJ_CHECK_OFFSET(stru_ZJ_DEVICE_INFO, acDeviceName, 180);
ZJ_CHECK_OFFSET(stru_ZJ_DEVICE_INFO, acGroupId, 686);
ZJ_CHECK_OFFSET(stru_ZJ_DEVICE_INFO, stSimList, 1656);
ZJ_CHECK_SIZE(stru_ZJ_DEVICE_INFO, 1680);

/* One lens of a camera (name and link offset are the stand-in's choice). */
typedef struct stru_ZJ_LENS_NODE
{
    int iFlag;                 /* +0 */
    int iLensId;               /* +4 */
    int iLensKind;             /* +8 3 = special kind */
    char acName[68];           /* +12 */
    double dFocal;             /* +80 sort key */
    double dValue88;           /* +88 */
    double dValue96;           /* +96 */
    stru_COS_LIST_NODE stNode; /* +104 */
} stru_ZJ_LENS_NODE;
ZJ_CHECK_OFFSET(stru_ZJ_LENS_NODE, iLensId, 4);
ZJ_CHECK_OFFSET(stru_ZJ_LENS_NODE, iLensKind, 8);
ZJ_CHECK_OFFSET(stru_ZJ_LENS_NODE, acName, 12);
ZJ_CHECK_OFFSET(stru_ZJ_LENS_NODE, dFocal, 80);
ZJ_CHECK_OFFSET(stru_ZJ_LENS_NODE, dValue88, 88);
ZJ_CHECK_OFFSET(stru_ZJ_LENS_NODE, dValue96, 96);
ZJ_CHECK_SIZE(stru_ZJ_LENS_NODE, 136);

/* The lens summary of a camera, embedded at camera record +104. */
typedef struct stru_ZJ_SERSORS
{
    unsigned short usCurLensId; /* +0 */
    unsigned short usValue2;    /* +2 */
    unsigned short usFlag;      /* +4 */
    unsigned short usValue6;    /* +6 */
    unsigned int uiValue8;      /* +8 */
    unsigned int uiValue12;     /* +12 */
    double dValue16;            /* +16 */
    stru_COS_LIST stLensList;   /* +24 of stru_ZJ_LENS_NODE */
} stru_ZJ_SERSORS;
ZJ_CHECK_OFFSET(stru_ZJ_SERSORS, usValue2, 2);
ZJ_CHECK_OFFSET(stru_ZJ_SERSORS, usFlag, 4);
ZJ_CHECK_OFFSET(stru_ZJ_SERSORS, usValue6, 6);
ZJ_CHECK_OFFSET(stru_ZJ_SERSORS, uiValue8, 8);
ZJ_CHECK_OFFSET(stru_ZJ_SERSORS, uiValue12, 12);
ZJ_CHECK_OFFSET(stru_ZJ_SERSORS, dValue16, 16);
ZJ_CHECK_OFFSET(stru_ZJ_SERSORS, stLensList, 24);
ZJ_CHECK_SIZE(stru_ZJ_SERSORS, 48);

/* One stream of a camera; callers treat it as opaque, the layout is the
 * stand-in's choice. */
typedef struct stru_ZJ_STREAM_NODE
{
    int iStreamIndex; /* 0 main, 1 sub */
    unsigned int uiWidth;
    unsigned int uiHeight;
    unsigned int uiFrameRate;
    unsigned int uiEncType; /* as the video description's word 4 */
    unsigned char aucReserved[4];
    stru_COS_LIST_NODE stNode; /* +24 */
} stru_ZJ_STREAM_NODE;
ZJ_CHECK_SIZE(stru_ZJ_STREAM_NODE, 56);

/* A camera of a device (ZJ_GetCameraInfo). The camera index, the IR-LED flag
 * and the pop-up play flag are the stand-in's choice. */
typedef struct stru_ZJ_CAMERA_INFO
{
    int iCameraIndex; /* +0 */
    int iStreamCount; /* +4 0 = not a camera */
    unsigned char aucReserved0[16];
    int iRotateAbility; /* +24 */
    unsigned char aucReserved1[8];
    int iRingToneDecAbility; /* +36 bit 0 PCM, 1 A-law, 2 mu-law; -1 unknown */
    unsigned char aucReserved2[36];
    int iRotateType; /* +76 1/2 old device; 5/6, or 9/10 with bit 8 */
    unsigned char aucReserved3[24];
    stru_ZJ_SERSORS stSensors;  /* +104 */
    stru_COS_LIST stStreamList; /* +152 of stru_ZJ_STREAM_NODE */
    int iIrLedAbility;          /* +176 */
    int iPopUpPlayAbility;      /* +180 */
} stru_ZJ_CAMERA_INFO;
ZJ_CHECK_OFFSET(stru_ZJ_CAMERA_INFO, iStreamCount, 4);
ZJ_CHECK_OFFSET(stru_ZJ_CAMERA_INFO, iRotateAbility, 24);
ZJ_CHECK_OFFSET(stru_ZJ_CAMERA_INFO, iRingToneDecAbility, 36);
ZJ_CHECK_OFFSET(stru_ZJ_CAMERA_INFO, iRotateType, 76);
ZJ_CHECK_OFFSET(stru_ZJ_CAMERA_INFO, stSensors, 104);
ZJ_CHECK_OFFSET(stru_ZJ_CAMERA_INFO, stStreamList, 152);
ZJ_CHECK_OFFSET(stru_ZJ_CAMERA_INFO, iIrLedAbility, 176);
ZJ_CHECK_OFFSET(stru_ZJ_CAMERA_INFO, iPopUpPlayAbility, 180);
ZJ_CHECK_SIZE(stru_ZJ_CAMERA_INFO, 184);

/* One property of a built-in IoT item (stand-in's layout). Type 1000 holds
 * the detection settings as a JSON document. */
typedef struct stru_ZJ_IOT_PROP_NODE
{
    unsigned int uiIotType; /* built-in items > 999 */
    int iIotId;
    char* pcProp;              /* UTF-8 text, owned by the SDK */
    stru_COS_LIST_NODE stNode; /* +16 */
} stru_ZJ_IOT_PROP_NODE;
ZJ_CHECK_SIZE(stru_ZJ_IOT_PROP_NODE, 48);

/* The built-in IoT record (ZJ_GetInnerIotInfo). The PTZ and lamp flags are
 * the stand-in's choice. */
typedef struct stru_ZJ_INNER_IOT_INFO
{
    int iPtzAbility;  /* +0 */
    int iLampAbility; /* +4 */
    unsigned char aucReserved[64];
    stru_COS_LIST stIotPropList; /* +72 of stru_ZJ_IOT_PROP_NODE */
} stru_ZJ_INNER_IOT_INFO;
ZJ_CHECK_OFFSET(stru_ZJ_INNER_IOT_INFO, stIotPropList, 72);
ZJ_CHECK_SIZE(stru_ZJ_INNER_IOT_INFO, 96);

/* The AI record (ZJ_GetAiInfo); bytes after +4 are reserved. */
typedef struct stru_ZJ_AI_INFO
{
    int iFaceAbility; /* +0 */
    unsigned char aucReserved[12];
} stru_ZJ_AI_INFO;
ZJ_CHECK_OFFSET(stru_ZJ_AI_INFO, iFaceAbility, 0);
ZJ_CHECK_SIZE(stru_ZJ_AI_INFO, 16);

/* One PTZ preset point (stand-in's layout). */
typedef struct stru_ZJ_PTZ_PRESET_NODE
{
    int iPresetId;       /* +0 */
    char acName[64];     /* +4 */
    char acPicture[128]; /* +68 picture reference, may be empty */
    unsigned char aucReserved[4];
    stru_COS_LIST_NODE stNode; /* +200 */
} stru_ZJ_PTZ_PRESET_NODE;
ZJ_CHECK_OFFSET(stru_ZJ_PTZ_PRESET_NODE, stNode, 200);
ZJ_CHECK_SIZE(stru_ZJ_PTZ_PRESET_NODE, 232);

/* The PTZ preset record (ZJ_GetPtzPresetInfo). Only +4 is read by callers;
 * the count, the maximum and the preset list are the stand-in's. */
typedef struct stru_ZJ_PTZ_PRESET_INFO
{
    int iPresetCount;    /* +0 */
    int iSupport;        /* +4 non-zero = presets supported */
    int iMaxPresetCount; /* +8 */
    unsigned char aucReserved[4];
    stru_COS_LIST stPresetList; /* +16 of stru_ZJ_PTZ_PRESET_NODE */
} stru_ZJ_PTZ_PRESET_INFO;
ZJ_CHECK_OFFSET(stru_ZJ_PTZ_PRESET_INFO, iSupport, 4);
ZJ_CHECK_OFFSET(stru_ZJ_PTZ_PRESET_INFO, stPresetList, 16);
ZJ_CHECK_SIZE(stru_ZJ_PTZ_PRESET_INFO, 40);

/* The AI-IoT hub record (ZJ_GetIotHubInfo); opaque to callers, the whole
 * layout is the stand-in's choice. */
typedef struct stru_ZJ_IOT_HUB_INFO
{
    int iHubAbility; /* +0 */
    int iItemCount;  /* +4 */
    unsigned char aucReserved[8];
    stru_COS_LIST stIotPropList; /* +16 of stru_ZJ_IOT_PROP_NODE (hub items, type <= 999) */
} stru_ZJ_IOT_HUB_INFO;
ZJ_CHECK_SIZE(stru_ZJ_IOT_HUB_INFO, 40);

/* One detection fence; opaque to callers, stand-in's layout. */
typedef struct stru_ZJ_FENCE_NODE
{
    int iFenceId;
    int iOpenFlag;
    unsigned char aucReserved[8];
    char acName[64];           /* +16 */
    stru_COS_LIST_NODE stNode; /* +80 */
} stru_ZJ_FENCE_NODE;
ZJ_CHECK_SIZE(stru_ZJ_FENCE_NODE, 112);

/* The fence record (ZJ_GetFenceInf); the first two ints are the stand-in's. */
typedef struct stru_ZJ_FENCE_INFO
{
    int iFenceAbility;  /* +0 */
    int iMaxFenceCount; /* +4 */
    unsigned char aucReserved[8];
    stru_COS_LIST stFenceList; /* +16 of stru_ZJ_FENCE_NODE */
} stru_ZJ_FENCE_INFO;
ZJ_CHECK_OFFSET(stru_ZJ_FENCE_INFO, stFenceList, 16);
ZJ_CHECK_SIZE(stru_ZJ_FENCE_INFO, 40);

/* A device's current network (answer of ZJ_GetPeerCurNetInfo). Beyond +0 the
 * layout is the stand-in's choice. */
typedef struct stru_ZJ_NETWORK_INFO
{
    enum_ZJ_NETWORK_TYPE enNetType; /* +0, 8 = SIM (4G) */
    int iSignal;                    /* 0..100 */
    char acSsid[64];
    char acIp[64];
} stru_ZJ_NETWORK_INFO;
ZJ_CHECK_OFFSET(stru_ZJ_NETWORK_INFO, enNetType, 0);
ZJ_CHECK_SIZE(stru_ZJ_NETWORK_INFO, 136);

/* One Wi-Fi network a device sees (an array element; stand-in's layout). */
typedef struct stru_ZJ_WIFI_INFO
{
    char acSsid[64];
    int iSignal;  /* 0..100 */
    int iEncrypt; /* 0 open */
} stru_ZJ_WIFI_INFO;
ZJ_CHECK_SIZE(stru_ZJ_WIFI_INFO, 72);

/* ======================================================================== */
/* Media descriptions and parameters                                        */
/* ======================================================================== */

/* Video description of a stream: ten 32-bit words, filled by
 * ZJ_GetVideoDescribe. Words are counted from 0: word 2 width, word 3
 * height, word 4 encoding (0 not ready, 1 JPEG pictures passed through,
 * 2 and 4 coded video). Words 0 and 1 are the stand-in's choice; words 5 to 9
 * are reserved. */
typedef struct stru_ZJ_VIDEO_DESCRIBE
{
    unsigned int uiFrameRate; /* word 0 */
    unsigned int uiBitRate;   /* word 1, kbit/s */
    unsigned int uiWidth;     /* word 2 */
    unsigned int uiHeight;    /* word 3 */
    unsigned int uiEncType;   /* word 4 */
    unsigned int auiReserved[5];
} stru_ZJ_VIDEO_DESCRIBE;
ZJ_CHECK_OFFSET(stru_ZJ_VIDEO_DESCRIBE, uiWidth, 8);
ZJ_CHECK_OFFSET(stru_ZJ_VIDEO_DESCRIBE, uiHeight, 12);
ZJ_CHECK_OFFSET(stru_ZJ_VIDEO_DESCRIBE, uiEncType, 16);
ZJ_CHECK_SIZE(stru_ZJ_VIDEO_DESCRIBE, 40);

/* Audio format: encoding 1 PCM, 2 G.711 A-law, 4 G.711 mu-law. */
typedef struct stru_ZJ_AUDIO_PARAM
{
    unsigned int uiEncType;
    unsigned int uiSampleRate;
    unsigned int uiChannel;
    unsigned int uiSampleBits;
} stru_ZJ_AUDIO_PARAM;
ZJ_CHECK_OFFSET(stru_ZJ_AUDIO_PARAM, uiSampleRate, 4);
ZJ_CHECK_OFFSET(stru_ZJ_AUDIO_PARAM, uiChannel, 8);
ZJ_CHECK_OFFSET(stru_ZJ_AUDIO_PARAM, uiSampleBits, 12);
ZJ_CHECK_SIZE(stru_ZJ_AUDIO_PARAM, 16);

/* Encoder settings of a camera stream; passed through, stand-in's layout. */
typedef struct stru_ZJ_VIDEO_PARAM
{
    unsigned int uiEncType;
    unsigned int uiWidth;
    unsigned int uiHeight;
    unsigned int uiFrameRate;
    unsigned int uiBitRate;
    unsigned int uiKeyFrameInterval;
    unsigned int uiQuality;
    unsigned int uiReserved;
} stru_ZJ_VIDEO_PARAM;
ZJ_CHECK_SIZE(stru_ZJ_VIDEO_PARAM, 32);

/* ======================================================================== */
/* Accounts, groups and packages                                            */
/* ======================================================================== */

/* The logged-in account (ZJ_GetOwnerAccountInfo). Callers pass texts 2 to 5
 * through; their meaning and the last text's width are the stand-in's. */
typedef struct stru_ZJ_OWNER_ACCOUNT_INFO
{
    char acUserId[32];       /* +0 */
    char acMobile[32];       /* +32 */
    char acEmail[256];       /* +64 */
    int iAccountType;        /* +320 */
    char acAccountName[256]; /* +324 */
    char acRegion[256];      /* +580 */
} stru_ZJ_OWNER_ACCOUNT_INFO;
ZJ_CHECK_OFFSET(stru_ZJ_OWNER_ACCOUNT_INFO, acMobile, 32);
ZJ_CHECK_OFFSET(stru_ZJ_OWNER_ACCOUNT_INFO, acEmail, 64);
ZJ_CHECK_OFFSET(stru_ZJ_OWNER_ACCOUNT_INFO, iAccountType, 320);
ZJ_CHECK_OFFSET(stru_ZJ_OWNER_ACCOUNT_INFO, acAccountName, 324);
ZJ_CHECK_OFFSET(stru_ZJ_OWNER_ACCOUNT_INFO, acRegion, 580);
ZJ_CHECK_SIZE(stru_ZJ_OWNER_ACCOUNT_INFO, 836);

/* A user's card. Callers carry ten texts: the four 32-byte ones at +8..+104
 * and the six 256-byte ones; +136 is not carried. The ninth carried text
 * (+1192) is the display name. */
typedef struct stru_ZJ_USER_VCARD
{
    int iFlag;            /* +0 */
    int iValue;           /* +4 */
    char acText1[32];     /* +8 */
    char acText2[32];     /* +40 */
    char acText3[32];     /* +72 */
    char acText4[32];     /* +104 */
    char acUnused[32];    /* +136 */
    char acText5[256];    /* +168 */
    char acText6[256];    /* +424 */
    char acText7[256];    /* +680 */
    char acText8[256];    /* +936 */
    char acNickName[256]; /* +1192 display name (text 9) */
    char acText10[256];   /* +1448 */
} stru_ZJ_USER_VCARD;
ZJ_CHECK_OFFSET(stru_ZJ_USER_VCARD, iValue, 4);
ZJ_CHECK_OFFSET(stru_ZJ_USER_VCARD, acText1, 8);
ZJ_CHECK_OFFSET(stru_ZJ_USER_VCARD, acText2, 40);
ZJ_CHECK_OFFSET(stru_ZJ_USER_VCARD, acText3, 72);
ZJ_CHECK_OFFSET(stru_ZJ_USER_VCARD, acText4, 104);
ZJ_CHECK_OFFSET(stru_ZJ_USER_VCARD, acUnused, 136);
ZJ_CHECK_OFFSET(stru_ZJ_USER_VCARD, acText5, 168);
ZJ_CHECK_OFFSET(stru_ZJ_USER_VCARD, acText6, 424);
ZJ_CHECK_OFFSET(stru_ZJ_USER_VCARD, acText7, 680);
ZJ_CHECK_OFFSET(stru_ZJ_USER_VCARD, acText8, 936);
ZJ_CHECK_OFFSET(stru_ZJ_USER_VCARD, acNickName, 1192);
ZJ_CHECK_OFFSET(stru_ZJ_USER_VCARD, acText10, 1448);
ZJ_CHECK_SIZE(stru_ZJ_USER_VCARD, 1704);

/* One device of a group (name, texts 2-4 and link offset are the stand-in's
 * choice; callers copy texts 2-4 unchanged): text 2 is the device name, text
 * 3 its model, text 4 the listing account's role in the group ("0" owner,
 * "3" a member it is shared with). */
typedef struct stru_ZJ_GROUP_DEVICE_NODE
{
    int iFlag; /* +0, 0 = hidden */
    unsigned char aucReserved[4];
    char acDeviceId[64];       /* +8 */
    char acText2[64];          /* +72 */
    char acText3[64];          /* +136 */
    char acText4[64];          /* +200 */
    stru_COS_LIST_NODE stNode; /* +264 */
} stru_ZJ_GROUP_DEVICE_NODE;
ZJ_CHECK_OFFSET(stru_ZJ_GROUP_DEVICE_NODE, iFlag, 0);
ZJ_CHECK_OFFSET(stru_ZJ_GROUP_DEVICE_NODE, acDeviceId, 8);
ZJ_CHECK_OFFSET(stru_ZJ_GROUP_DEVICE_NODE, acText2, 72);
ZJ_CHECK_OFFSET(stru_ZJ_GROUP_DEVICE_NODE, acText3, 136);
ZJ_CHECK_OFFSET(stru_ZJ_GROUP_DEVICE_NODE, acText4, 200);
ZJ_CHECK_SIZE(stru_ZJ_GROUP_DEVICE_NODE, 296);

/* A cloud group (ZJ_GetGroupInfoList). The group name and the link offset
 * are the stand-in's choice. Every listed group has flag 1; a group may hold
 * no device (a fresh group of the add-device flow). */
typedef struct stru_ZJ_GROUP_NODE
{
    int iFlag; /* +0, 1 = valid */
    unsigned char aucReserved0[4];
    char acGroupName[64]; /* +8 */
    unsigned char aucReserved1[40];
    char acGroupId[64]; /* +112 */
    unsigned char aucReserved2[8];
    char acOwnerId[64]; /* +184 owner's user id */
    unsigned char aucReserved3[8];
    stru_COS_LIST stDeviceList; /* +256 of stru_ZJ_GROUP_DEVICE_NODE; +256 is the count */
    stru_COS_LIST_NODE stNode;  /* +280 */
} stru_ZJ_GROUP_NODE;
ZJ_CHECK_OFFSET(stru_ZJ_GROUP_NODE, iFlag, 0);
ZJ_CHECK_OFFSET(stru_ZJ_GROUP_NODE, acGroupId, 112);
ZJ_CHECK_OFFSET(stru_ZJ_GROUP_NODE, acOwnerId, 184);
ZJ_CHECK_OFFSET(stru_ZJ_GROUP_NODE, stDeviceList, 256);
ZJ_CHECK_SIZE(stru_ZJ_GROUP_NODE, 312);

/* One service package of a device (the charge-list answer; name, text widths and link
 * offset are the stand-in's choice). */
typedef struct stru_ZJ_CHARGE_NODE
{
    unsigned int uiPackageType; /* +0, 2 = cloud storage package */
    unsigned int uiValue4;      /* +4 */
    unsigned int uiValue8;      /* +8 */
    unsigned int uiValue12;     /* +12 */
    unsigned int uiValue16;     /* +16 */
    unsigned char aucReserved0[4];
    char acText24[24];       /* +24 */
    char acText48[48];       /* +48 */
    char acText96[36];       /* +96 */
    char acText132[76];      /* +132 */
    unsigned int uiValue208; /* +208 */
    unsigned char aucReserved1[4];
    stru_COS_LIST_NODE stNode; /* +216 */
} stru_ZJ_CHARGE_NODE;
ZJ_CHECK_OFFSET(stru_ZJ_CHARGE_NODE, uiValue16, 16);
ZJ_CHECK_OFFSET(stru_ZJ_CHARGE_NODE, acText24, 24);
ZJ_CHECK_OFFSET(stru_ZJ_CHARGE_NODE, acText48, 48);
ZJ_CHECK_OFFSET(stru_ZJ_CHARGE_NODE, acText96, 96);
ZJ_CHECK_OFFSET(stru_ZJ_CHARGE_NODE, acText132, 132);
ZJ_CHECK_OFFSET(stru_ZJ_CHARGE_NODE, uiValue208, 208);
ZJ_CHECK_SIZE(stru_ZJ_CHARGE_NODE, 248);

/* ======================================================================== */
/* Factory product test                                                     */
/* ======================================================================== */

/* One test item of an order (read; name, text width and link offset are the
 * stand-in's choice). uiResult 0 means the item passed. */
typedef struct stru_ZJ_PRODUCT_TEST_ITEM
{
    unsigned int uiResult;     /* +0 */
    int iItemNo;               /* +4 */
    char acItemName[64];       /* +8 */
    stru_COS_LIST_NODE stNode; /* +72 */
} stru_ZJ_PRODUCT_TEST_ITEM;
ZJ_CHECK_OFFSET(stru_ZJ_PRODUCT_TEST_ITEM, iItemNo, 4);
ZJ_CHECK_OFFSET(stru_ZJ_PRODUCT_TEST_ITEM, acItemName, 8);
ZJ_CHECK_SIZE(stru_ZJ_PRODUCT_TEST_ITEM, 104);

/* One failed test item, written by the caller (80 bytes). pcText is a malloc
 * block that the SDK frees with the node. */
typedef struct stru_ZJ_PRODUCT_FAILED_ITEM
{
    int iItemNo;               /* +0 */
    char acItemName[36];       /* +4 */
    char* pcText;              /* +40 */
    stru_COS_LIST_NODE stNode; /* +48 */
} stru_ZJ_PRODUCT_FAILED_ITEM;
ZJ_CHECK_OFFSET(stru_ZJ_PRODUCT_FAILED_ITEM, acItemName, 4);
ZJ_CHECK_OFFSET(stru_ZJ_PRODUCT_FAILED_ITEM, pcText, 40);
ZJ_CHECK_OFFSET(stru_ZJ_PRODUCT_FAILED_ITEM, stNode, 48);
ZJ_CHECK_SIZE(stru_ZJ_PRODUCT_FAILED_ITEM, 80);

/* One factory order of the order list (name, text widths and link offset are
 * the stand-in's choice). */
typedef struct stru_ZJ_PRODUCT_ORDER_NODE
{
    int iValue0;               /* +0 */
    int iValue4;               /* +4 */
    int iReserved8;            /* +8 */
    int iValue12;              /* +12 */
    int iValue16;              /* +16 */
    int iValue20;              /* +20 */
    int iValue24;              /* +24 */
    int iValue28;              /* +28 */
    char acText32[64];         /* +32 */
    char acText96[64];         /* +96 */
    char acText160[64];        /* +160 */
    stru_COS_LIST_NODE stNode; /* +224 */
} stru_ZJ_PRODUCT_ORDER_NODE;
ZJ_CHECK_OFFSET(stru_ZJ_PRODUCT_ORDER_NODE, iValue4, 4);
ZJ_CHECK_OFFSET(stru_ZJ_PRODUCT_ORDER_NODE, iValue12, 12);
ZJ_CHECK_OFFSET(stru_ZJ_PRODUCT_ORDER_NODE, iValue28, 28);
ZJ_CHECK_OFFSET(stru_ZJ_PRODUCT_ORDER_NODE, acText32, 32);
ZJ_CHECK_OFFSET(stru_ZJ_PRODUCT_ORDER_NODE, acText96, 96);
ZJ_CHECK_OFFSET(stru_ZJ_PRODUCT_ORDER_NODE, acText160, 160);
ZJ_CHECK_SIZE(stru_ZJ_PRODUCT_ORDER_NODE, 256);

/* Details of one factory order (text widths and the link at +1032 are the
 * stand-in's choice). */
typedef struct str_PRODUCT_ORDERINFO
{
    int iValue0;                  /* +0 */
    int iValue4;                  /* +4 */
    int iValue8;                  /* +8 */
    int iValue12;                 /* +12 */
    int iValue16;                 /* +16 */
    int iValue20;                 /* +20 */
    char acText24[32];            /* +24 */
    char acText56[32];            /* +56 */
    char acText88[128];           /* +88 */
    char acText216[128];          /* +216 */
    char acText344[128];          /* +344 */
    char acText472[32];           /* +472 */
    char acText504[32];           /* +504 */
    char acText536[64];           /* +536 */
    char acText600[64];           /* +600 */
    char acText664[64];           /* +664 */
    char acText728[64];           /* +728 */
    char acText792[64];           /* +792 */
    char acText856[128];          /* +856 */
    stru_COS_LIST stTestItemList; /* +984 of stru_ZJ_PRODUCT_TEST_ITEM */
    stru_COS_LIST stSimList;      /* +1008 of stru_ZJ_SIM_NODE */
    stru_COS_LIST_NODE stNode;    /* +1032 */
} str_PRODUCT_ORDERINFO;
ZJ_CHECK_OFFSET(str_PRODUCT_ORDERINFO, iValue20, 20);
ZJ_CHECK_OFFSET(str_PRODUCT_ORDERINFO, acText24, 24);
ZJ_CHECK_OFFSET(str_PRODUCT_ORDERINFO, acText56, 56);
ZJ_CHECK_OFFSET(str_PRODUCT_ORDERINFO, acText88, 88);
ZJ_CHECK_OFFSET(str_PRODUCT_ORDERINFO, acText216, 216);
ZJ_CHECK_OFFSET(str_PRODUCT_ORDERINFO, acText344, 344);
ZJ_CHECK_OFFSET(str_PRODUCT_ORDERINFO, acText472, 472);
ZJ_CHECK_OFFSET(str_PRODUCT_ORDERINFO, acText504, 504);
ZJ_CHECK_OFFSET(str_PRODUCT_ORDERINFO, acText536, 536);
ZJ_CHECK_OFFSET(str_PRODUCT_ORDERINFO, acText600, 600);
ZJ_CHECK_OFFSET(str_PRODUCT_ORDERINFO, acText664, 664);
ZJ_CHECK_OFFSET(str_PRODUCT_ORDERINFO, acText728, 728);
ZJ_CHECK_OFFSET(str_PRODUCT_ORDERINFO, acText792, 792);
ZJ_CHECK_OFFSET(str_PRODUCT_ORDERINFO, acText856, 856);
ZJ_CHECK_OFFSET(str_PRODUCT_ORDERINFO, stTestItemList, 984);
ZJ_CHECK_OFFSET(str_PRODUCT_ORDERINFO, stSimList, 1008);
ZJ_CHECK_SIZE(str_PRODUCT_ORDERINFO, 1064);

/* ======================================================================== */
/* Policies, PTZ and face AI records handed in by callers                   */
/* ======================================================================== */

/* One alarm output of an alarm event (64 bytes). */
typedef struct stru_ZJ_ALARM_OUTPUT_NODE
{
    int iFlag;         /* +0, 1 */
    int iIotType;      /* +4, 1013 */
    long long llIotId; /* +8, 0 */
    int iPropLen;      /* +16 length of pcProp */
    unsigned char aucReserved[4];
    char* pcProp;              /* +24 JSON parameters, owned by the caller */
    stru_COS_LIST_NODE stNode; /* +32 */
} stru_ZJ_ALARM_OUTPUT_NODE;
ZJ_CHECK_OFFSET(stru_ZJ_ALARM_OUTPUT_NODE, iIotType, 4);
ZJ_CHECK_OFFSET(stru_ZJ_ALARM_OUTPUT_NODE, llIotId, 8);
ZJ_CHECK_OFFSET(stru_ZJ_ALARM_OUTPUT_NODE, iPropLen, 16);
ZJ_CHECK_OFFSET(stru_ZJ_ALARM_OUTPUT_NODE, pcProp, 24);
ZJ_CHECK_OFFSET(stru_ZJ_ALARM_OUTPUT_NODE, stNode, 32);
ZJ_CHECK_SIZE(stru_ZJ_ALARM_OUTPUT_NODE, 64);

/* One alarm event of a policy (160 bytes). */
typedef struct stru_ZJ_ALARM_EVENT_NODE
{
    int iFlag;      /* +0, 1 */
    int iAlarmType; /* +4, 100000 / 100001 / 100002 */
    int iOpenFlag;  /* +8, 1 */
    int iWeekFlag;  /* +12, 127 = every day */
    int iStartTime; /* +16 seconds of the day */
    int iEndTime;   /* +20 seconds of the day, 86400 */
    int iValue24;   /* +24 */
    unsigned char aucReserved0[4];
    stru_COS_LIST stOutputList; /* +32 of stru_ZJ_ALARM_OUTPUT_NODE */
    unsigned char aucReserved1[72];
    stru_COS_LIST_NODE stNode; /* +128 */
} stru_ZJ_ALARM_EVENT_NODE;
ZJ_CHECK_OFFSET(stru_ZJ_ALARM_EVENT_NODE, iAlarmType, 4);
ZJ_CHECK_OFFSET(stru_ZJ_ALARM_EVENT_NODE, iWeekFlag, 12);
ZJ_CHECK_OFFSET(stru_ZJ_ALARM_EVENT_NODE, iEndTime, 20);
ZJ_CHECK_OFFSET(stru_ZJ_ALARM_EVENT_NODE, iValue24, 24);
ZJ_CHECK_OFFSET(stru_ZJ_ALARM_EVENT_NODE, stOutputList, 32);
ZJ_CHECK_OFFSET(stru_ZJ_ALARM_EVENT_NODE, stNode, 128);
ZJ_CHECK_SIZE(stru_ZJ_ALARM_EVENT_NODE, 160);

/* An alarm policy (128 bytes), the root of the tree ZJ_SetAlarmPolicy
 * copies. The link at +96 is the stand-in's choice. */
typedef struct stru_ZJ_AlarmPolicy_Node
{
    int iFlag;     /* +0, 1 */
    int iOpenFlag; /* +4, 1 */
    int iIotType;  /* +8, 1000 */
    unsigned char aucReserved0[4];
    long long llIotId; /* +16, 0 */
    int iValue24;      /* +24, 0 */
    unsigned char aucReserved1[32];
    int iPropLen;              /* +60 length of pcProp */
    char* pcProp;              /* +64 JSON document, owned by the caller */
    stru_COS_LIST stEventList; /* +72 of stru_ZJ_ALARM_EVENT_NODE */
    stru_COS_LIST_NODE stNode; /* +96 */
} stru_ZJ_AlarmPolicy_Node;
ZJ_CHECK_OFFSET(stru_ZJ_AlarmPolicy_Node, iOpenFlag, 4);
ZJ_CHECK_OFFSET(stru_ZJ_AlarmPolicy_Node, iIotType, 8);
ZJ_CHECK_OFFSET(stru_ZJ_AlarmPolicy_Node, llIotId, 16);
ZJ_CHECK_OFFSET(stru_ZJ_AlarmPolicy_Node, iValue24, 24);
ZJ_CHECK_OFFSET(stru_ZJ_AlarmPolicy_Node, iPropLen, 60);
ZJ_CHECK_OFFSET(stru_ZJ_AlarmPolicy_Node, pcProp, 64);
ZJ_CHECK_OFFSET(stru_ZJ_AlarmPolicy_Node, stEventList, 72);
ZJ_CHECK_SIZE(stru_ZJ_AlarmPolicy_Node, 128);

/* A recording timer policy; passed through, stand-in's layout. */
typedef struct str_zj_timepolicy_node
{
    int iPolicyId;
    int iOpenFlag;
    unsigned int uiWeekFlag;  /* bit 0 Sunday .. bit 6 Saturday */
    unsigned int uiStartTime; /* seconds of the day */
    unsigned int uiEndTime;
    int iSpanFlag;
    char acName[64];           /* +24 */
    stru_COS_LIST_NODE stNode; /* +88 */
} str_zj_timepolicy_node;
ZJ_CHECK_SIZE(str_zj_timepolicy_node, 120);

/* A PTZ cruise; passed through, stand-in's layout. */
typedef struct stru_ZJ_CRUISE_NODE
{
    int iCruiseId;
    int iPresetCount;
    int aiPresetIds[16];       /* +8 */
    int iDwellSeconds;         /* +72 */
    int iSpeed;                /* +76 */
    stru_COS_LIST_NODE stNode; /* +80 */
} stru_ZJ_CRUISE_NODE;
ZJ_CHECK_SIZE(stru_ZJ_CRUISE_NODE, 112);

/* A face label of the face AI; passed through, stand-in's layout. */
typedef struct stru_ZJ_AiFaceLabel_Node
{
    char acLabelId[64];
    char acLabelName[64]; /* +64 */
    char acGroupId[64];   /* +128 */
    int iFaceCount;       /* +192 */
    unsigned char aucReserved[4];
    stru_COS_LIST_NODE stNode; /* +200 */
} stru_ZJ_AiFaceLabel_Node;
ZJ_CHECK_SIZE(stru_ZJ_AiFaceLabel_Node, 232);

/* ======================================================================== */
/* Callbacks. [n] is the callback's row; the setters below install them.    */
/* Each returns 0 (the SDK ignores it), except the server status, which returns nothing. */
/* ======================================================================== */

/* common answer of every request whose payload is an int */
typedef int (*PFUN_ZJ_DEVICE_COMMON_RSP)(unsigned int uiReqId, int iResult);
/* face labels (list) */
typedef int (*PFUN_ZJ_AI_GET_FACE_LABEL_RSP)(unsigned int uiReqId, stru_COS_LIST* pstList, int iResult);
/* one face label */
typedef int (*PFUN_ZJ_AI_GET_LABLE_INF_RSP)(unsigned int uiReqId, stru_ZJ_AiFaceLabel_Node* pstLabel, int iResult);
/* deploy answer (list) */
typedef int (*PFUN_ZJ_AI_START_DEPLOY_RSP)(unsigned int uiReqId, stru_COS_LIST* pstList, int iResult);
/* add-picture-to-label answer (text) */
typedef int (*PFUN_ZJ_AI_ADD_PIC_TO_LABLE_RSP)(unsigned int uiReqId, unsigned char* pucText, int iResult);
/* face-label group, 1st slot (text) */
typedef int (*PFUN_ZJ_AI_FACELABEL_CREATE_RSP)(unsigned int uiReqId, unsigned char* pucText, int iResult);
/* face-label group, 2nd slot (list) */
typedef int (*PFUN_ZJ_AI_FACELABEL_LIST_RSP)(unsigned int uiReqId, stru_COS_LIST* pstList, int iResult);
/* face-label group, 3rd slot (list) */
typedef int (*PFUN_ZJ_AI_FACELABEL_FACES_RSP)(unsigned int uiReqId, stru_COS_LIST* pstList, int iResult);
/* face-label group, 4th slot (text) */
typedef int (*PFUN_ZJ_AI_FACELABEL_UPLOAD_RSP)(unsigned int uiReqId, unsigned char* pucText, int iResult);
/* device time zone and time */
typedef int (*PFUN_ZJ_GET_DEV_TIME_ZONE_RSP)(unsigned int uiReqId, unsigned char* pucZone, int iValue1, int iValue2,
                                             unsigned char* pucText1, unsigned char* pucText2, int iResult);
/* device's current network */
typedef int (*PFUN_ZJ_GET_DEV_CUR_NET_INFO_RSP)(unsigned int uiReqId, stru_ZJ_NETWORK_INFO* pstInfo, int iResult);
/* Wi-Fi networks a device sees (array of uiCount) */
typedef int (*PFUN_ZJ_GET_DEV_WIFI_LIST_RSP)(unsigned int uiReqId, stru_ZJ_WIFI_INFO* pstList, unsigned int uiCount,
                                             int iResult);
/* IoT status entries (list) */
typedef int (*PFUN_ZJ_GET_IOTS_STATUS_RSP)(unsigned int uiReqId, stru_COS_LIST* pstList, int iResult);
/* event calendar (list of "yyyy-MM-dd" texts) */
typedef int (*PFUN_ZJ_EVENT_CALENDER_RSP)(unsigned int uiReqId, stru_COS_LIST* pstList, int iResult);
/* event list (list of stru_ZJ_EVENT_NODE) */
typedef int (*PFUN_ZJ_EVENT_LIST_RSP)(unsigned int uiReqId, stru_COS_LIST* pstList, int iResult);
/* event slot 3 (never delivered by simcloud) */
typedef int (*PFUN_ZJ_EVENT_AUX_CB)(unsigned char* pucText1, unsigned int uiValue1, unsigned char* pucText2,
                                    unsigned int uiValue2);
/* event notice (push) */
typedef int (*PFUN_ZJ_EVENT_NOTICE)(unsigned char* pucDeviceId, stru_ZJ_EVENT_NODE* pstEvent);
/* recording calendar (list of "yyyy-MM-dd" texts) */
typedef int (*PFUN_ZJ_RECORD_CALENDER_RSP)(unsigned int uiReqId, stru_COS_LIST* pstList, int iResult);
/* recording slices (list of stru_ZJ_MEDIA_SLICE_NODE) */
typedef int (*PFUN_ZJ_RECORD_SLICE_LIST_RSP)(unsigned int uiReqId, stru_COS_LIST* pstList, int iResult);
/* media-axis slot 3 (never delivered by simcloud) */
typedef int (*PFUN_ZJ_MEDIA_AXIS_AUX_CB)(unsigned int uiReqId, stru_COS_LIST* pstList, int iResult);
/* file-info slot 1 (never delivered by simcloud) */
typedef int (*PFUN_ZJ_FILE_INF_AUX_CB)(unsigned int uiReqId, stru_COS_LIST* pstList, int iResult);
/* file / picture list */
typedef int (*PFUN_ZJ_GET_FILE_LIST_RSP)(unsigned int uiReqId, stru_COS_LIST* pstList, int iResult);
/* PTZ status; the second argument is unused */
typedef int (*PFUN_ZJ_GET_PTZ_STATUS_RSP)(unsigned int uiReqId, int iUnused, int iState);
/* storage card information */
typedef int (*PFUN_ZJ_GET_TFCARD_INF_RSP)(unsigned int uiReqId, unsigned int uiValue1, unsigned int uiValue2,
                                          unsigned int uiValue3, int iValue4);
/* device service packages (list of stru_ZJ_CHARGE_NODE) */
typedef int (*PFUN_ZJ_USR_CHARGE_LIST_RSP)(unsigned int uiReqId, unsigned int uiUnused, stru_COS_LIST* pstList,
                                           int iResult);
/* user operation, 1st slot: two texts (a new group id first) */
typedef int (*PFUN_ZJ_USER_TOKEN_RSP)(unsigned int uiReqId, unsigned char* pucText1, unsigned char* pucText2,
                                      int iResult);
/* user operation, 2nd slot: SMS packages (two counts) */
typedef int (*PFUN_ZJ_USER_SMS_PACKAGES_RSP)(unsigned int uiReqId, int iValue1, int iValue2, int iResult);
/* user operation, 3rd slot: one text (a user id) */
typedef int (*PFUN_ZJ_USER_ACCOUNT_INFO_RSP)(unsigned int uiReqId, unsigned char* pucText, int iResult);
/* User operation, 4th and 5th slots: installed as null; the type is the
 * stand-in's choice. */
typedef int (*PFUN_ZJ_USER_OPERATION_RESERVED)(unsigned int uiReqId, int iResult);
/* user operation, 6th slot: 4G card packages */
typedef int (*PFUN_ZJ_USER_4G_PACKAGES_RSP)(unsigned int uiReqId, int iResult, int iValue1, int iValue2, int iValue3,
                                            unsigned char* pucText, int iValue4, int iValue5, int iValue6);
/* LAN discovery (push, once per device found): device code, model,
 * device id, IP address, OS type, device type */
typedef int (*PFUN_ZJ_LAN_SEARCH_NOTICE)(unsigned char* pucText1, unsigned char* pucText2, unsigned char* pucDeviceId,
                                         unsigned char* pucIp, enum_zj_os_type enOsType, enum_ZJ_DEV_TYPE enDevType);
/* firmware version check: result, 1 when a newer firmware is offered
 * (else 0), the current version, the newest version (the current one when
 * none is newer) */
typedef int (*PFUN_ZJ_DEVICE_CHECK_VERSION_RSP)(unsigned int uiReqId, int iResult, unsigned int uiValue,
                                                unsigned char* pucText1, unsigned char* pucText2);
/* firmware upgrade progress (push, keyed by device id): status 1 while
 * it runs, 2 when done; progress 0 to 100, the last report is 100 */
typedef int (*PFUN_ZJ_DEVICE_UPGRADE_STATUS)(unsigned char* pucDeviceId, unsigned int uiStatus, int iProgress);
/* custom data from a device (push) */
typedef int (*PFUN_ZJ_RECV_CUSTOM_DATA)(unsigned char* pucDeviceId, unsigned char* pucData, unsigned int uiLen);
/* server status (push): 4 logged in; value 2008 = logged in elsewhere */
typedef void (*PFUN_ZJ_SERVER_STATUS)(enum_ZJ_SERVER_STATUS enStatus, int iValue);
/* device status (push) */
typedef int (*PFUN_ZJ_DEVICE_STATUS)(unsigned char* pucDeviceId, unsigned char* pucText,
                                     enum_ZJ_DEVICE_STATUS enStatus);
/* device configuration changed (push) */
typedef int (*PFUN_ZJ_DEVICE_CFG_CHANGE)(unsigned char* pucDeviceId, enum_ZJ_DEVCFG_ITEM enItem);
/* play status of a stream (push) */
typedef int (*PFUN_ZJ_PLAY_MEDIA_STATUS)(unsigned int uiStreamId, enum_ZJ_VOD_TYPE enType, int iStatus);
/* device id and owner of a device code (owner empty = unbound; an
 * unknown code answers a non-zero result and two empty texts) */
typedef int (*PFUN_ZJ_GET_DID_BY_CTEI_RSP)(unsigned int uiReqId, unsigned char* pucDeviceId, unsigned char* pucOwnerId,
                                           int iResult);
/* live snapshot (JPEG bytes) */
typedef int (*PFUN_ZJ_ALIVE_JPG_RSP)(unsigned int uiReqId, unsigned char* pucJpeg, unsigned int uiLen, int iResult);
/* a user's card */
typedef int (*PFUN_ZJ_GET_USER_VCARD_RSP)(unsigned int uiReqId, stru_ZJ_USER_VCARD* pstCard, int iResult);
/* groups changed (push) */
typedef int (*PFUN_ZJ_GROUP_STATUS)(void);
/* a downloaded or converted file is finished */
typedef int (*PFUN_ZJ_DOWN_FILE)(unsigned int uiReqId, unsigned char* pucPath, int iResult);
/* download or conversion progress */
typedef int (*PFUN_ZJ_DOWN_MEDIA_PROGRESS)(unsigned int uiReqId, unsigned int uiDone, unsigned int uiTotal);
/* factory orders (list of stru_ZJ_PRODUCT_ORDER_NODE) */
typedef int (*PFUN_ZJ_GET_ORDER_LIST_RSP)(unsigned int uiReqId, stru_COS_LIST* pstList);
/* one factory order */
typedef int (*PFUN_ZJ_GET_ORDER_INFO_RSP)(unsigned int uiReqId, str_PRODUCT_ORDERINFO* pstInfo);
/* product information burnt (two texts: the device code) */
typedef int (*PFUN_ZJ_BURN_PRODUCT_INFO_RSP)(unsigned int uiReqId, unsigned char* pucText1, unsigned char* pucText2,
                                             int iResult);
/* product test result reported (six values) */
typedef int (*PFUN_ZJ_REPORT_PRODUCT_RESULT_RSP)(unsigned int uiReqId, unsigned int uiValue1, unsigned int uiValue2,
                                                 unsigned int uiValue3, unsigned int uiValue4, unsigned int uiValue5,
                                                 unsigned int uiValue6);

/* ======================================================================== */
/* Callback setters. Each stores its callbacks for the life of the process  */
/* (a later call replaces them; null uninstalls) and returns 0.             */
/* ======================================================================== */

ZJ_API int ZJ_SetDeviceCommonRspFun(PFUN_ZJ_DEVICE_COMMON_RSP pfunRsp);
ZJ_API int ZJ_AI_SetGetFaceLabelRspCBFun(PFUN_ZJ_AI_GET_FACE_LABEL_RSP pfunRsp);
ZJ_API int ZJ_AI_SetGetLableInfRspCBFun(PFUN_ZJ_AI_GET_LABLE_INF_RSP pfunRsp);
ZJ_API int ZJ_AI_SetStartDeployRspCBFun(PFUN_ZJ_AI_START_DEPLOY_RSP pfunRsp);
ZJ_API int ZJ_AI_SetAddPicToLableRspCBFun(PFUN_ZJ_AI_ADD_PIC_TO_LABLE_RSP pfunRsp);
ZJ_API int ZJ_AI_SetFaceLabelCreateRspCBFun(PFUN_ZJ_AI_FACELABEL_CREATE_RSP pfunCreate,
                                            PFUN_ZJ_AI_FACELABEL_LIST_RSP pfunList,
                                            PFUN_ZJ_AI_FACELABEL_FACES_RSP pfunFaces,
                                            PFUN_ZJ_AI_FACELABEL_UPLOAD_RSP pfunUpload);
ZJ_API int ZJ_SetGetDeviceTimeAndZoneCbFunc(PFUN_ZJ_GET_DEV_TIME_ZONE_RSP pfunRsp);
ZJ_API int ZJ_SetGetDevCurNetInfoCbFunc(PFUN_ZJ_GET_DEV_CUR_NET_INFO_RSP pfunRsp);
ZJ_API int ZJ_SetGetDevWifiListCbFunc(PFUN_ZJ_GET_DEV_WIFI_LIST_RSP pfunRsp);
ZJ_API int ZJ_SetGetIotsStatusCbFunc(PFUN_ZJ_GET_IOTS_STATUS_RSP pfunRsp);
ZJ_API int ZJ_SetEventCbFuncs(PFUN_ZJ_EVENT_CALENDER_RSP pfunCalender, PFUN_ZJ_EVENT_LIST_RSP pfunList,
                              PFUN_ZJ_EVENT_AUX_CB pfunAux, PFUN_ZJ_EVENT_NOTICE pfunNotice);
ZJ_API int ZJ_SetMediaAxisInfCbFuncs(PFUN_ZJ_RECORD_CALENDER_RSP pfunCalender, PFUN_ZJ_RECORD_SLICE_LIST_RSP pfunSlices,
                                     PFUN_ZJ_MEDIA_AXIS_AUX_CB pfunAux);
ZJ_API int ZJ_SetGetFileInfCbFuncs(PFUN_ZJ_FILE_INF_AUX_CB pfunAux, PFUN_ZJ_GET_FILE_LIST_RSP pfunList);
ZJ_API int ZJ_SetGetPtzStatusFuncs(PFUN_ZJ_GET_PTZ_STATUS_RSP pfunRsp);
ZJ_API int ZJ_SetGetTfcardInfCbFunc(PFUN_ZJ_GET_TFCARD_INF_RSP pfunRsp);
ZJ_API int ZJ_SetUsrChargelistCbFunc(PFUN_ZJ_USR_CHARGE_LIST_RSP pfunRsp);
ZJ_API int ZJ_SetUserOperationCbFuncs(PFUN_ZJ_USER_TOKEN_RSP pfunToken, PFUN_ZJ_USER_SMS_PACKAGES_RSP pfunSmsPackages,
                                      PFUN_ZJ_USER_ACCOUNT_INFO_RSP pfunAccountInfo,
                                      PFUN_ZJ_USER_OPERATION_RESERVED pfunReserved4, /* null */
                                      PFUN_ZJ_USER_OPERATION_RESERVED pfunReserved5, /* null */
                                      PFUN_ZJ_USER_4G_PACKAGES_RSP pfun4GPackages);
ZJ_API int ZJ_SetLanSearchCallback(PFUN_ZJ_LAN_SEARCH_NOTICE pfunNotice);
ZJ_API int ZJ_SetDeviceCheckVersionCbFunc(PFUN_ZJ_DEVICE_CHECK_VERSION_RSP pfunRsp);
ZJ_API int ZJ_SetDeviceUpgradeStatusCbFunc(PFUN_ZJ_DEVICE_UPGRADE_STATUS pfunNotice);
ZJ_API int ZJ_SetRecvCustomDataFunc(PFUN_ZJ_RECV_CUSTOM_DATA pfunNotice);
ZJ_API int ZJ_SetSeverStatus(PFUN_ZJ_SERVER_STATUS pfunNotice);
/* pvReserved is kept but never used; callers pass null. */
ZJ_API int ZJ_SetDeviceStatusCbFunc(PFUN_ZJ_DEVICE_STATUS pfunNotice, void* pvReserved);
ZJ_API int ZJ_SetDeviceCfgChangeCbFunc(PFUN_ZJ_DEVICE_CFG_CHANGE pfunNotice);
ZJ_API int ZJ_SetPlayMediaStatusCbFunc(PFUN_ZJ_PLAY_MEDIA_STATUS pfunNotice);
ZJ_API int ZJ_SetUserGetDIDByCTEICbFun(PFUN_ZJ_GET_DID_BY_CTEI_RSP pfunRsp);
ZJ_API int ZJ_SetReqAliveJpgStatusCbFunc(PFUN_ZJ_ALIVE_JPG_RSP pfunRsp);
ZJ_API int ZJ_SetGetUserVcardCbFun(PFUN_ZJ_GET_USER_VCARD_RSP pfunRsp);
ZJ_API int ZJ_SetGroupStatusCbFunc(PFUN_ZJ_GROUP_STATUS pfunNotice);
ZJ_API int ZJ_SetDownFileCbFunc(PFUN_ZJ_DOWN_FILE pfunNotice);
ZJ_API int ZJ_SetDownMediaProgressCallBackFun(PFUN_ZJ_DOWN_MEDIA_PROGRESS pfunNotice);
ZJ_API int ZJ_SetGetOrderListRspCBFun(PFUN_ZJ_GET_ORDER_LIST_RSP pfunRsp);
ZJ_API int ZJ_SetGetOrderInfoRspCBFun(PFUN_ZJ_GET_ORDER_INFO_RSP pfunRsp);
ZJ_API int ZJ_SetBurnProductInfoRspCBFun(PFUN_ZJ_BURN_PRODUCT_INFO_RSP pfunRsp);
ZJ_API int ZJ_SetReportProductResultRspCBFun(PFUN_ZJ_REPORT_PRODUCT_RESULT_RSP pfunRsp);

/* ======================================================================== */
/* Request ids, lists and the log                                           */
/* ======================================================================== */

/* A fresh request id: positive, never 0, unique until the counter wraps past
 * 2^31 - 1 back to 1. Any thread. Stream handles take their low 32 bits from
 * the same counter. */
ZJ_API int ZJ_GetOneReqId(void);

/* A zero-filled block of uiSize bytes (at least 1), or null when out of
 * memory. The caller releases it with the C library's free(). */
ZJ_API void* Cos_MallocClr(size_t uiSize);

/* Prepares pstNode, which lies inside pvData, to link pvData onto a list. */
ZJ_API void Cos_list_NodeInit(stru_COS_LIST_NODE* pstNode, void* pvData);
/* Links pstNode at the end / the start of pstList; does nothing when either is
 * null or the node is already on a list. */
ZJ_API void Cos_List_NodeAddTail(stru_COS_LIST* pstList, stru_COS_LIST_NODE* pstNode);
ZJ_API void Cos_List_NodeAddHead(stru_COS_LIST* pstList, stru_COS_LIST_NODE* pstNode);
/* Unlinks pstNode from pstList; does nothing when it is not on that list.
 * Frees nothing. */
ZJ_API void Cos_list_NodeRmv(stru_COS_LIST* pstList, stru_COS_LIST_NODE* pstNode);
/* Walks pstList: the first / next element (the pvData of its link), or null
 * at the end, for a null list or a null iterator. No lock: the caller keeps
 * the list still while it walks, except for unlinking the element just
 * returned (see stru_COS_LIST_ITERATOR). */
ZJ_API void* Cos_ListLoopHead(const stru_COS_LIST* pstList, stru_COS_LIST_ITERATOR* pstIterator);
ZJ_API void* Cos_ListLoopNext(const stru_COS_LIST* pstList, stru_COS_LIST_ITERATOR* pstIterator);

/* Writes one line to the SDK log: local time, tag, level, function:line and
 * the formatted UTF-8 text. The log is standard error until ZJ_Init names a
 * cache folder, then the file simcloud.log in that folder. Any thread. */
ZJ_API void Cos_LogPrintf(const char* pcFunction, int iLine, const char* pcTag, int iLevel, const char* pcFormat, ...)
    ZJ_PRINTF_FORMAT(5, 6);

/* ======================================================================== */
/* Lifecycle and settings                                                   */
/* ======================================================================== */

/* Names the configuration folder (what users change persists there) and the
 * cache folder (the log and caches; created when missing). 0, or non-zero
 * for a null or empty path. */
ZJ_API int ZJ_Init(const char* pcConfigPath, const char* pcCachePath);
/* The cloud company and application ids (16-character texts). 0, or non-zero
 * for a null text. */
ZJ_API int ZJ_SetAuthInfo(const char* pcCompanyId, const char* pcAppId);
/* The language of texts the cloud returns. 0, or non-zero for a value that is
 * not one of enum_ZJ_DEVICE_LANGURAGE. */
ZJ_API int ZJ_SetLocalLanguage(enum_ZJ_DEVICE_LANGURAGE enLanguage);

/* ======================================================================== */
/* Requests: conventions                                                    */
/* ======================================================================== */
/*
 * uiReqId is a fresh id from ZJ_GetOneReqId(); pcDeviceId a device id. A
 * request returns 0 when accepted, and its answer ([n], the callback row)
 * comes later on an SDK thread. Arguments documented as "passed through" are
 * recorded and accepted without being interpreted. Integers that callers hold
 * as their own enumerations (rotate type, light mode, zoom direction) are
 * plain ints here. Getters return SDK-owned records that stay readable while
 * a caller holds them: a change makes a new record, the old one is retired
 * late (or kept until ZJ_Destroy), and none is ever rewritten in place. Texts
 * handed in are copied during the call.
 */

/* ------------------------------------------------------------------------ */
/* Lifecycle, settings and account                                          */
/* ------------------------------------------------------------------------ */

/* The client version text ("2.2.2.1"). */
ZJ_API int ZJ_SetAppVersion(const char* pcVersion);
/* The host's own network: 2 connected, 0 none. */
ZJ_API int ZJ_SetNetStatus(enum_ZJ_NETWORK_TYPE enNetType);
/* An alternative signalling host (test servers). */
ZJ_API int ZJ_SetLocalSignAddr(const char* pcHost);
/* A user token produced elsewhere; passed through. */
ZJ_API int ZJ_SetLocalProduceUsrToken(const char* pcToken);
ZJ_API int ZJ_Start(void);
ZJ_API int ZJ_Stop(void);
/* Ends the SDK: stops deliveries and releases every record handed out. */
ZJ_API int ZJ_Destroy(void);

/* Verification codes -> the common answer. Mobile numbers carry a country prefix
 * ("86-13800000001"). */
ZJ_API int ZJ_GetVerifyCodeByMobile(unsigned int uiReqId, const char* pcMobile, enum_ZJ_VERIFYCODE_TYPE enType,
                                    enum_ZJ_VERIFYCODE_PLATTYPE enPlatType);
ZJ_API int ZJ_GetVerifyCodeByEmail(unsigned int uiReqId, const char* pcEmail, enum_ZJ_VERIFYCODE_TYPE enType);
/* Registration -> the common answer. */
ZJ_API int ZJ_RegistByMobile(unsigned int uiReqId, const char* pcMobile, const char* pcPassword, const char* pcCode,
                             enum_ZJ_VERIFYCODE_PLATTYPE enPlatType);
ZJ_API int ZJ_RegistByEmail(unsigned int uiReqId, const char* pcEmail, const char* pcPassword, const char* pcCode,
                            enum_ZJ_VERIFYCODE_PLATTYPE enPlatType);
/* Login -> the common answer with the result; on success then server status 4. */
ZJ_API int ZJ_LoginByMobile(unsigned int uiReqId, const char* pcMobile, const char* pcPassword);
ZJ_API int ZJ_LoginByEmail(unsigned int uiReqId, const char* pcEmail, const char* pcPassword);
ZJ_API int ZJ_LoginByThirdParty(unsigned int uiReqId, enum_ZJ_ACCOUNT_TYPE enAccountType, const char* pcText1,
                                const char* pcText2);
/* Hands over a login made by QR code (synchronous); server status 4 follows. */
ZJ_API int ZJ_SetUserLoginInfByQrcode(const char* pcAccessToken, const char* pcUserId);
/* Password reset -> the common answer. */
ZJ_API int ZJ_RestPasswordByMobile(unsigned int uiReqId, const char* pcMobile, const char* pcNewPassword,
                                   const char* pcCode, enum_ZJ_VERIFYCODE_PLATTYPE enPlatType);
ZJ_API int ZJ_RestPasswordByEmail(unsigned int uiReqId, const char* pcEmail, const char* pcNewPassword,
                                  const char* pcCode);
/* Binding another contact to the account -> the common answer. */
ZJ_API int ZJ_BindMobile(unsigned int uiReqId, const char* pcMobile, const char* pcText,
                         enum_ZJ_VERIFYCODE_PLATTYPE enPlatType);
ZJ_API int ZJ_BindEmail(unsigned int uiReqId, const char* pcEmail, const char* pcText);
/* Synchronous; clears the token. */
ZJ_API int ZJ_LogOut(void);
/* The session token, or null when nobody is logged in. Valid until the next
 * login or logout. */
ZJ_API const char* ZJ_GetUserToken(void);
/* The logged-in account, or null. */
ZJ_API stru_ZJ_OWNER_ACCOUNT_INFO* ZJ_GetOwnerAccountInfo(void);
/* The logged-in account's card, or null. */
ZJ_API stru_ZJ_USER_VCARD* ZJ_GetOwnerVCardInfo(void);
/* Replaces the logged-in account's card (copied during the call). */
ZJ_API int ZJ_SetOwnerVCardInfo(const stru_ZJ_USER_VCARD* pstCard);
/* Another user's card -> the vCard answer. */
ZJ_API int ZJ_GetUserVCardInfoFromServer(unsigned int uiReqId, const char* pcUserId);
/* User id of an account -> the account-info answer. The e-mail form takes the id SECOND. */
ZJ_API int ZJ_GetAccountInfoByMobile(unsigned int uiReqId, const char* pcMobile);
ZJ_API int ZJ_GetAccountInfoByEmail(const char* pcEmail, unsigned int uiReqId);
/* A device's service packages -> the charge-list answer. iValue and iLanguage are passed
 * through (the language as an enum_ZJ_DEVICE_LANGURAGE value). */
ZJ_API int ZJ_UsrGetDevPackages(unsigned int uiReqId, const char* pcDeviceId, int iValue, int iLanguage);
/* The account's SMS packages -> the SMS packages answer. */
ZJ_API int ZJ_GetUsrSMSPackages(unsigned int uiReqId);
/* A 4G device's data package -> the 4G packages answer. */
ZJ_API int ZJ_UsrGet4GCardPackages(unsigned int uiReqId, const char* pcDeviceId);

/* ------------------------------------------------------------------------ */
/* Device records and device management                                     */
/* ------------------------------------------------------------------------ */

ZJ_API stru_ZJ_DEVICE_INFO* ZJ_GetDevInfo(const char* pcDeviceId);
/* Number of cameras (lenses count as cameras); 0 for an unknown device. */
ZJ_API int ZJ_GetCameraCnt(const char* pcDeviceId);
ZJ_API stru_ZJ_CAMERA_INFO* ZJ_GetCameraInfo(const char* pcDeviceId, int iCameraIndex);
ZJ_API stru_ZJ_AI_INFO* ZJ_GetAiInfo(const char* pcDeviceId);
ZJ_API stru_ZJ_FENCE_INFO* ZJ_GetFenceInf(const char* pcDeviceId);
ZJ_API stru_ZJ_PTZ_PRESET_INFO* ZJ_GetPtzPresetInfo(const char* pcDeviceId);
ZJ_API stru_ZJ_INNER_IOT_INFO* ZJ_GetInnerIotInfo(const char* pcDeviceId);
ZJ_API stru_ZJ_IOT_HUB_INFO* ZJ_GetIotHubInfo(const char* pcDeviceId);
/* The event types a device reports (list of stru_ZJ_EVENT_TYPE_NODE), or
 * null. SDK-owned like the records. */
ZJ_API stru_COS_LIST* ZJ_GetAlgorithmEvents(const char* pcDeviceId);
/* Non-zero for an old device (its flip alternates rotate types 1 and 2). */
ZJ_API int ZJ_CheckBoolOldDevice(const char* pcDeviceId);
/* 0 when relay mode is open. */
ZJ_API int ZJ_GetPeerRelayModeOpenFlag(const char* pcDeviceId);
/* The current scene (protection) mode. */
ZJ_API int ZJ_GetSceneMode(const char* pcDeviceId);
/* Pushes a LAN search notice once per unbound device found. */
ZJ_API int ZJ_StartLanSearch(void);
/* Device id and owner of a device code -> the device-id answer. */
ZJ_API int ZJ_GetDeviceIdByCTEI(unsigned int uiReqId, const char* pcCompanyId, const char* pcAppId,
                                const char* pcDeviceCode);
ZJ_API int ZJ_ResetPeerCTEI(unsigned int uiReqId, const char* pcDeviceId);
/* Timer and alarm policies -> the common answer. What is handed in is copied during the
 * call. The SDK takes over the nodes of the timer list (each a Cos_MallocClr
 * block; the list head stays the caller's) and the whole alarm-policy tree:
 * the policy node, its event nodes and their output nodes, all Cos_MallocClr
 * blocks, freed before the call returns, whatever its result. It never
 * touches the policy's text pointers (document and output parameters) after
 * returning: they stay the caller's. The single timer node of
 * ZJ_SetTimerPolicy stays the caller's. */
ZJ_API int ZJ_SetTimerPolicy(unsigned int uiReqId, const char* pcDeviceId, str_zj_timepolicy_node* pstPolicy);
ZJ_API int ZJ_SetOldTimerRecord(unsigned int uiReqId, const char* pcDeviceId, stru_COS_LIST* pstList);
ZJ_API int ZJ_DeleteTimerPolicy(unsigned int uiReqId, const char* pcDeviceId, int iPolicyId);
ZJ_API int ZJ_SetAlarmPolicy(unsigned int uiReqId, const char* pcDeviceId, stru_ZJ_AlarmPolicy_Node* pstPolicy);
ZJ_API int ZJ_DeleteAlarmPolicy(unsigned int uiReqId, const char* pcDeviceId, int iValue1, long long llValue2,
                                int iValue3);
/* Firmware -> the check-version answer; start -> the common answer, then
 * upgrade status pushes for the device. */
ZJ_API int ZJ_CheckPeerDevVersion(unsigned int uiReqId, const char* pcDeviceId);
ZJ_API int ZJ_SetPeerStartUpgrade(unsigned int uiReqId, const char* pcDeviceId);
ZJ_API int ZJ_SetPeerStopUpgrade(unsigned int uiReqId, const char* pcDeviceId);
/* Sends bytes to a device (no request id, no answer); a reply, if any,
 * comes through the custom-data callback. */
ZJ_API int ZJ_SendCustomData(const char* pcDeviceId, const char* pcData, int iLen);

/* ------------------------------------------------------------------------ */
/* Device configuration. (uiReqId, device, ...) -> the common answer unless */
/* stated; a setter that changes the device pushes a config-change notice   */
/* after its answer.                                                        */
/* ------------------------------------------------------------------------ */

/* -> the time-zone answer (zone, two ints, two texts). */
ZJ_API int ZJ_GetPeerZoneAndTime(unsigned int uiReqId, const char* pcDeviceId);
/* -> the network-info answer. */
ZJ_API int ZJ_GetPeerCurNetInfo(unsigned int uiReqId, const char* pcDeviceId);
/* -> the Wi-Fi list answer. */
ZJ_API int ZJ_GetPeerWifiList(unsigned int uiReqId, const char* pcDeviceId);
/* -> the IoT status answer (list of stru_ZJ_IOT_PROP_NODE). */
ZJ_API int ZJ_GetIotsStatus(unsigned int uiReqId, const char* pcDeviceId);
ZJ_API int ZJ_SetPeerZoneAndTime(unsigned int uiReqId, const char* pcDeviceId, const char* pcZone, int iValue1,
                                 int iValue2, int iFlag, const char* pcText, int iValue3);
ZJ_API int ZJ_SetPeerWaitSleepTime(unsigned int uiReqId, const char* pcDeviceId, int iSeconds);
ZJ_API int ZJ_SetPeerReboot(unsigned int uiReqId, const char* pcDeviceId);
ZJ_API int ZJ_ReturnToFactorySettings(unsigned int uiReqId, const char* pcDeviceId);
/* UTF-8 name, at most 255 bytes; an empty name is refused. */
ZJ_API int ZJ_SetPeerDevName(unsigned int uiReqId, const char* pcDeviceId, const char* pcName);
ZJ_API int ZJ_SetPeerCamOsdInf(unsigned int uiReqId, const char* pcDeviceId, const char* pcText, int iValue);
ZJ_API int ZJ_SetPeerMicPhoneStatus(unsigned int uiReqId, const char* pcDeviceId, int iCameraIndex, int iStatus);
ZJ_API int ZJ_SetPeerCamStatus(unsigned int uiReqId, const char* pcDeviceId, int iCameraIndex, int iStatus);
ZJ_API int ZJ_SwitchCamFlash(unsigned int uiReqId, const char* pcDeviceId, int iCameraIndex, int iStatus);
/* Light mode: an enum_ZJ_IRMODE value (0, 1, 2). */
ZJ_API int ZJ_SetPeerCamIrRedWorkMode(unsigned int uiReqId, const char* pcDeviceId, int iCameraIndex, int iMode);
/* Rotate type 1, 2, 5, 6, 9 or 10; others are refused. */
ZJ_API int ZJ_SetPeerCamInversionType(unsigned int uiReqId, const char* pcDeviceId, int iCameraIndex, int iRotateType);
ZJ_API int ZJ_SetPeerCamEncParam(unsigned int uiReqId, const char* pcDeviceId, int iCameraIndex, int iStreamIndex,
                                 stru_ZJ_VIDEO_PARAM* pstParam);
ZJ_API int ZJ_SetAudioParam(unsigned int uiReqId, const char* pcDeviceId, stru_ZJ_AUDIO_PARAM* pstParam);
ZJ_API int ZJ_SwitchPeerCamLen(unsigned int uiReqId, const char* pcDeviceId, int iLensId);
ZJ_API int ZJ_SetDefaultLenId(unsigned int uiReqId, const char* pcDeviceId, int iLensId, int iFlag);
/* Zoom: iAction 1 start, 0 stop; iDirection 1 enlarge, 2 lessen. */
ZJ_API int ZJ_SetLenFocalLenth(unsigned int uiReqId, const char* pcDeviceId, int iCameraIndex, int iValue, int iAction,
                               int iDirection, double dStep);
ZJ_API int ZJ_SetPeerRecordProp(unsigned int uiReqId, const char* pcDeviceId, int iFlag, int iValue1, int iValue2,
                                int iValue3);
ZJ_API int ZJ_SetPeerRelayWorkMode(unsigned int uiReqId, const char* pcDeviceId, int iOpenFlag);
ZJ_API int ZJ_SetCurrSceneMode(unsigned int uiReqId, const char* pcDeviceId, int iMode);
ZJ_API int ZJ_SetSceneModeParam(unsigned int uiReqId, const char* pcDeviceId, const char* pcParam);
/* AI-IoT hub items (type <= 999; 64-bit ids). */
ZJ_API int ZJ_SetAiIotPropInHub(unsigned int uiReqId, const char* pcDeviceId, int iIotType, long long llIotId,
                                const char* pcProp);
ZJ_API int ZJ_AddAiIotToHub(unsigned int uiReqId, const char* pcDeviceId, int iIotType, long long llIotId);
ZJ_API int ZJ_RemoveAiIotFromHub(unsigned int uiReqId, const char* pcDeviceId, int iIotType, long long llIotId);
ZJ_API int ZJ_RemoveAllAiIotsFromHub(unsigned int uiReqId, const char* pcDeviceId);
ZJ_API int ZJ_SetAiIotOpenFlagInHub(unsigned int uiReqId, const char* pcDeviceId, int iIotType, long long llIotId,
                                    int iOpenFlag);
ZJ_API int ZJ_SetAiIotNameInHub(unsigned int uiReqId, const char* pcDeviceId, int iIotType, long long llIotId,
                                const char* pcName);
/* Built-in items (type > 999; 32-bit ids). Type 1000, id 0 holds the
 * detection settings as a JSON document. */
ZJ_API int ZJ_CtrlPeerAiIotDev(unsigned int uiReqId, const char* pcDeviceId, int iIotType, int iIotId,
                               const char* pcCtrl);
ZJ_API int ZJ_SetPeerInIotOpenFlag(unsigned int uiReqId, const char* pcDeviceId, int iIotType, int iIotId,
                                   int iOpenFlag);
ZJ_API int ZJ_SetPeerInIotProp(unsigned int uiReqId, const char* pcDeviceId, int iIotType, int iIotId,
                               const char* pcProp);
/* "" plays the alarm sound. */
ZJ_API int ZJ_PlayPeerSoundFile(unsigned int uiReqId, const char* pcDeviceId, const char* pcFile);
ZJ_API int ZJ_GetPeerSoundFileList(unsigned int uiReqId, const char* pcDeviceId, int iValue);
ZJ_API int ZJ_DeletePeerSoundFile(unsigned int uiReqId, const char* pcDeviceId, const char* pcFile);
/* Wakes a sleeping low-power device: the common answer, then a device status
 * push with status 5. */
ZJ_API int ZJ_SetLowPowerDevAwake(unsigned int uiReqId, const char* pcDeviceId);
ZJ_API int ZJ_SetDevVolume(unsigned int uiReqId, const char* pcDeviceId, int iVolume);
ZJ_API int ZJ_SetMaxSessionCount(unsigned int uiReqId, const char* pcDeviceId, int iCount);
ZJ_API int ZJ_SetAcceptDevCallStatus(unsigned int uiReqId, const char* pcDeviceId, int iAccept);

/* ------------------------------------------------------------------------ */
/* PTZ, storage card and device log. (uiReqId, device, ...) -> the common    */
/* answer unless                                                            */
/* stated.                                                                  */
/* ------------------------------------------------------------------------ */

/* iStep (360 = a full step) and iSpeed (1-10). */
ZJ_API int ZJ_StartPeerPtz(unsigned int uiReqId, const char* pcDeviceId, enum_ZJ_PTZ_CONTROL_TYPE enType, int iStep,
                           int iSpeed);
ZJ_API int ZJ_StopPtzOption(unsigned int uiReqId, const char* pcDeviceId);
ZJ_API int ZJ_AddPeerPtzPresetPoint(unsigned int uiReqId, const char* pcDeviceId, int iPresetId, const char* pcName,
                                    const char* pcPicture);
ZJ_API int ZJ_DeletePeerPtzPresetPoint(unsigned int uiReqId, const char* pcDeviceId, int iPresetId);
ZJ_API int ZJ_TurnPeerPtzToPresetPoint(unsigned int uiReqId, const char* pcDeviceId, int iPresetId);
/* The cruise is copied during the call; the caller keeps its node. */
ZJ_API int ZJ_AddPeerPtzCruise(unsigned int uiReqId, const char* pcDeviceId, stru_ZJ_CRUISE_NODE* pstCruise);
ZJ_API int ZJ_DeletePeerPtzCruise(unsigned int uiReqId, const char* pcDeviceId, int iCruiseId);
ZJ_API int ZJ_TurnPeerPtzToCruise(unsigned int uiReqId, const char* pcDeviceId, int iCruiseId);
ZJ_API int ZJ_SetPeerPtzWatchPoint(unsigned int uiReqId, const char* pcDeviceId, int iPresetId, int iSeconds);
ZJ_API int ZJ_DeletePeerPtzWatchPoint(unsigned int uiReqId, const char* pcDeviceId);
ZJ_API int ZJ_SetPtzSelfCheck(unsigned int uiReqId, const char* pcDeviceId);
/* -> the PTZ status answer (state non-zero while the head moves). */
ZJ_API int ZJ_GetPeerPtzStatus(unsigned int uiReqId, const char* pcDeviceId);
ZJ_API int ZJ_FormatPeerTfCard(unsigned int uiReqId, const char* pcDeviceId);
/* -> the TF-card answer (a card present flag, total MB, free MB, state: 0 usable, 1
 * formatting, 2 no card / unusable). */
ZJ_API int ZJ_GetPeerTfCardInf(unsigned int uiReqId, const char* pcDeviceId);
ZJ_API int ZJ_CollectPeerLogFile(unsigned int uiReqId, const char* pcDeviceId, const char* pcText);

/* ------------------------------------------------------------------------ */
/* Groups and sharing                                                       */
/* ------------------------------------------------------------------------ */
/*
 * A device lives in exactly one group; the group's owner owns the device and
 * the group's members see it. Each accepted change below gets the common
 * answer and then a group-status push to everyone whose groups changed (the logged-in account
 * here).
 */

/* The groups of the logged-in account (own groups and groups it is a member
 * of), a list of stru_ZJ_GROUP_NODE in a stable order (own groups first), or
 * null before a login. A snapshot: it stays readable until ZJ_Destroy, and a
 * change builds a new list rather than rewriting this one. */
ZJ_API stru_COS_LIST* ZJ_GetGroupInfoList(void);
/* A new, empty group of the logged-in account -> the token answer (first text: the new
 * group id; second text: its name). pcParentId "" (or null) makes a top
 * group. */
ZJ_API int ZJ_CreateNewGroup(unsigned int uiReqId, const char* pcParentId, const char* pcName, const char* pcText);
/* Renames an own group (pcName; pcText is kept as the group's note). */
ZJ_API int ZJ_UserSetGroupInf(unsigned int uiReqId, const char* pcGroupId, const char* pcName, const char* pcText);
/* Leaves a group. For a group the account owns this deletes it and unbinds
 * its devices; for a group shared with the account it drops the membership. */
ZJ_API int ZJ_UserSelfExitGroup(unsigned int uiReqId, const char* pcGroupId);
/* Roles, joins and invitations are accepted and recorded only. */
ZJ_API int ZJ_UserCreatOrModifyRoleInf(unsigned int uiReqId, const char* pcGroupId, const char* pcRoleId, int iValue,
                                       const char* pcText);
ZJ_API int ZJ_UserDeleteRoleId(unsigned int uiReqId, const char* pcGroupId, const char* pcRoleId);
ZJ_API int ZJ_ChangeUserRoleIdInGroup(unsigned int uiReqId, const char* pcGroupId, const char* pcUserId,
                                      const char* pcRoleId);
/* Removes a member from an own group (unshares its devices). */
ZJ_API int ZJ_RemoveUserFromGroup(unsigned int uiReqId, const char* pcGroupId, const char* pcUserId);
ZJ_API int ZJ_UserSelfJoinGroup(unsigned int uiReqId, const char* pcText1, const char* pcText2, const char* pcText3);
/* Shares an own group with a user (by user id) in a role ("3" = viewer). */
ZJ_API int ZJ_AddUserToGroupByUserId(unsigned int uiReqId, const char* pcGroupId, const char* pcUserId,
                                     const char* pcRoleId);
/* Shares an own group with the account of a mobile number or e-mail. */
ZJ_API int ZJ_AddUserToGroupByAccout(unsigned int uiReqId, const char* pcGroupId, const char* pcAccount, int iValue,
                                     const char* pcRoleId);
/* Binds an unbound device to an own group (the add-device flow). */
ZJ_API int ZJ_AddDeviceinGroup(unsigned int uiReqId, const char* pcGroupId, const char* pcDeviceId);
/* Unbinds a device of an own group. */
ZJ_API int ZJ_RemoveDevice(unsigned int uiReqId, const char* pcGroupId, const char* pcDeviceId);

#ifdef __cplusplus
}
#endif

/* Face AI and factory product test; media, playback and codecs */
#include "client_sdk_ai.h"
#include "client_sdk_media.h"

#endif /* CLIENT_SDK_H */
