/*
 * client_sdk_ai.h - the face-AI and factory product-test requests of the
 * device-cloud SDK. Included by client_sdk.h; not used on its own.
 *
 * Face AI: the request id comes first; list answers hand out
 * stru_ZJ_AiFaceLabel_Node elements (a group, a label or a face sample, by
 * the request), valid during the callback only.
 * Factory: the request id comes LAST.
 */
#ifndef CLIENT_SDK_AI_H
#define CLIENT_SDK_AI_H

#ifdef __cplusplus
extern "C" {
#endif

/* Face AI */
ZJ_API int ZJ_Get_AIGroupList(unsigned int uiReqId, const char* pcText);                      /* -> label-list answer */
ZJ_API int ZJ_Set_AIGroupInfo(unsigned int uiReqId, const char* pcText1, const char* pcText2,
                              const char* pcText3);                                            /* -> common answer */
ZJ_API int ZJ_Create_AIGroup(unsigned int uiReqId, const char* pcText1, const char* pcText2);  /* -> label-create answer */
ZJ_API int ZJ_Delete_AIGroup(unsigned int uiReqId, const char* pcText1, const char* pcText2);  /* -> common answer */
ZJ_API int ZJ_AI_SetFaceLabel(unsigned int uiReqId, const char* pcText,
                              stru_ZJ_AiFaceLabel_Node* pstLabel);                             /* -> common answer */
ZJ_API int ZJ_AI_DeleteFaceLabel(unsigned int uiReqId, const char* pcText, stru_COS_LIST* pstList); /* -> common answer */
ZJ_API int ZJ_AI_GetFaceLabelList(unsigned int uiReqId, const char* pcText1, int iValue1, int iValue2,
                                  const char* pcText2);                                        /* -> face-label list answer */
ZJ_API int ZJ_AI_GetFaceListByGroupID(unsigned int uiReqId, const char* pcText1, const char* pcText2); /* -> label-faces answer */
ZJ_API int ZJ_AI_SetFaceInfo(unsigned int uiReqId, const char* pcText1, stru_COS_LIST* pstList,
                             const char* pcText2);                                             /* -> common answer */
ZJ_API int ZJ_AddPicToLabel(unsigned int uiReqId, const char* pcText1, const char* pcText2, const char* pcText3,
                            const char* pcText4);                                              /* -> common answer */
ZJ_API int ZJ_AI_DeleteFaceInfo(unsigned int uiReqId, const char* pcText, stru_COS_LIST* pstList); /* -> common answer */
ZJ_API int ZJ_UploadAIFaceJpgToServer(unsigned int uiReqId, const char* pcText1, const char* pcText2); /* -> label-upload answer */

/* Factory product test (request id last) */
ZJ_API int ZJ_GetOrderList(unsigned int uiReqId);                                              /* -> order-list answer */
ZJ_API int ZJ_GetOrderInfo(const char* pcOrder, unsigned int uiReqId);                         /* -> order-info answer */
ZJ_API int ZJ_GetLicense(const char* pcText1, const char* pcText2, const char* pcText3, const char* pcText4,
                         unsigned int uiReqId);                                                /* -> burn-info answer */
ZJ_API int ZJ_BurnProductInfo(const char* pcText1, const char* pcText2, const char* pcText3, const char* pcCode1,
                              const char* pcText5, const char* pcCode2, unsigned int uiReqId); /* -> common answer */
/* pstFailedItems: stru_ZJ_PRODUCT_FAILED_ITEM nodes. Copied during the call;
 * the SDK then unlinks and frees every node and its text, whatever the
 * result, and leaves the (empty) head to the caller. */
ZJ_API int ZJ_ReportProductResult(const char* pcText1, const char* pcCode1, const char* pcCode2,
                                  const char* pcText3, int iValue, unsigned char ucFlag,
                                  stru_COS_LIST* pstFailedItems, unsigned int uiReqId);        /* -> report-result answer */
ZJ_API int ZJ_NoticeProductTest(const char* pcOrder, int bStart, unsigned int uiReqId);        /* -> common answer */

#ifdef __cplusplus
}
#endif

#endif /* CLIENT_SDK_AI_H */
