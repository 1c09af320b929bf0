<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
<context>
    <name>BaseDialog</name>
    <message>
        <source>app_name_wardeye_pro</source>
        <translation>WardEye Pro</translation>
    </message>
    <message>
        <source>btn_text_closure_closure</source>
        <translation>Closure</translation>
    </message>
    <message>
        <source>btn_text_confirm</source>
        <translation>Confirm</translation>
    </message>
</context>
<context>
    <name>FullDialog</name>
    <message>
        <source>wrap_title_exit</source>
        <translation>Press Esc to Exit</translation>
    </message>
</context>
<context>
    <name>MsgTipDialog</name>
    <message>
        <source>btn_text_cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>wrap_title_warning</source>
        <translation>Warning</translation>
    </message>
</context>
</TS>
