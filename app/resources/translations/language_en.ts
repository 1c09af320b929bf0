<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
<context>
    <name>SdkManager</name>
    <message>
        <source>validate_text_account_registered</source>
        <translation>Account already registered,please use a different account</translation>
    </message>
    <message>
        <source>validate_text_account_format_error</source>
        <translation>Account format error, please enter the correct account format</translation>
    </message>
    <message>
        <source>validate_text_account_bound</source>
        <translation>This account has been bound, please use another account to bind</translation>
    </message>
    <message>
        <source>toast_verification_code_wrong</source>
        <translation>The verification code is wrong or has expired</translation>
    </message>
</context>
<context>
    <name>UserManager</name>
    <message>
        <source>validate_toast_username_empty</source>
        <translation>Username can not be empty</translation>
    </message>
    <message>
        <source>validate_text_username_length</source>
        <translation>Username length cannot exceed %1 characters</translation>
    </message>
    <message>
        <source>validate_text_username_spaces</source>
        <translation>Username cannot have spaces</translation>
    </message>
    <message>
        <source>validate_text_username_special_characters</source>
        <translation>Username cannot have special characters</translation>
    </message>
    <message>
        <source>validate_text_username_emoji</source>
        <translation>Username cannot have emoji symbols</translation>
    </message>
    <message>
        <source>toast_password_blank</source>
        <translation>Password can not be blank</translation>
    </message>
    <message>
        <source>validate_text_password_length</source>
        <translation>The password length range is limited to %1~%2 characters</translation>
    </message>
    <message>
        <source>validate_text_password_spaces</source>
        <translation>Password cannot contain spaces</translation>
    </message>
    <message>
        <source>validate_text_password_alphanumeric_underscore</source>
        <translation>Password can only be alphanumeric and underscore</translation>
    </message>
    <message>
        <source>validate_text_password_numbers_letters</source>
        <translation>Password must contain numbers and letters</translation>
    </message>
</context>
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
