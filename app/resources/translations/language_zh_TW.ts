<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_TW">
<context>
    <name>BaseDialog</name>
    <message>
        <source>app_name_wardeye_pro</source>
        <translation>WardEye Pro</translation>
    </message>
    <message>
        <source>btn_text_closure_closure</source>
        <translation>關閉</translation>
    </message>
    <message>
        <source>btn_text_confirm</source>
        <translation>確定</translation>
    </message>
</context>
<context>
    <name>FullDialog</name>
    <message>
        <source>wrap_title_exit</source>
        <translation>按 Esc 鍵退出</translation>
    </message>
</context>
<context>
    <name>MsgTipDialog</name>
    <message>
        <source>btn_text_cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>wrap_title_warning</source>
        <translation>警告</translation>
    </message>
</context>
</TS>
