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
<context>
    <name>PlayController</name>
    <message>
        <source>toast_record_speed_failed_version_low</source>
        <translation>Double speed playback failed. The device currently does not support PC side double speed playback, device SDK version (0X%1)</translation>
    </message>
</context>
<context>
    <name>PlayMask</name>
    <message>
        <source>status_text_add_device</source>
        <translation>Please add device</translation>
    </message>
    <message>
        <source>status_text_loading_live</source>
        <translation>Loading…</translation>
    </message>
    <message>
        <source>status_text_video_failed_load</source>
        <translation>Video failed to load</translation>
    </message>
    <message>
        <source>status_text_device_offline</source>
        <translation>Device Offline</translation>
    </message>
    <message>
        <source>status_text_traffic_exhausted</source>
        <translation>4G traffic is exhausted</translation>
    </message>
    <message>
        <source>status_text_loading_recorded</source>
        <translation>Loading…</translation>
    </message>
    <message>
        <source>text_no_recording</source>
        <translation>There are no recordings or events for the current time period</translation>
    </message>
    <message>
        <source>text_no_tf_card</source>
        <translation>The device does not have a TF card, please open the cloud service</translation>
    </message>
    <message>
        <source>status_text_unauthorized_fourg_card</source>
        <translation>Unauthorized 4G card</translation>
    </message>
    <message>
        <source>status_text_device_sleeping</source>
        <translation>Device sleeping</translation>
    </message>
    <message>
        <source>text_tip_4G_flow_use</source>
        <translation>4G traffic consumption reminder. Your device is using a lot of data</translation>
    </message>
    <message>
        <source>status_text_wake_up_device</source>
        <translation>Wake up device</translation>
    </message>
</context>
<context>
    <name>TalkingWidget</name>
    <message>
        <source>text_intercom</source>
        <translation>Intercom</translation>
    </message>
</context>
</TS>
