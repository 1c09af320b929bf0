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
    <message>
        <source>init_text_new_camera</source>
        <translation>New Camera</translation>
    </message>
    <message>
        <source>toast_has_bound</source>
        <translation>The device has been bound by account (%1)</translation>
    </message>
</context>
<context>
    <name>GroupManager</name>
    <message>
        <source>form_item_value_select_default_grouping</source>
        <translation>Default Grouping</translation>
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
    <name>MenuWidget</name>
    <message>
        <source>wrap_title_account_information</source>
        <translation>Account Information</translation>
    </message>
    <message>
        <source>btn_text_sign_out</source>
        <translation>Sign Out</translation>
    </message>
    <message>
        <source>menu_item_time_slot_download</source>
        <translation>Time Slot Download</translation>
    </message>
    <message>
        <source>menu_item_event_download</source>
        <translation>Event Download</translation>
    </message>
    <message>
        <source>menu_item_download_details</source>
        <translation>Download Details</translation>
    </message>
    <message>
        <source>menu_item_all_events</source>
        <translation>All Events</translation>
    </message>
    <message>
        <source>title_share_device</source>
        <translation>Share Device</translation>
    </message>
    <message>
        <source>menu_item_edit</source>
        <translation>Edit</translation>
    </message>
    <message>
        <source>menu_item_delete</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>menu_item_rename</source>
        <translation>Rename</translation>
    </message>
    <message>
        <source>menu_item_move_group</source>
        <translation>Move to Group</translation>
    </message>
    <message>
        <source>menu_item_video_playback</source>
        <translation>Video Playback</translation>
    </message>
    <message>
        <source>tooltip_menu_item_smart_mode</source>
        <translation>Smart Mode</translation>
    </message>
    <message>
        <source>tooltip_menu_item_smart_infrared_mode</source>
        <translation>Smart Infrared Mode</translation>
    </message>
    <message>
        <source>tooltip_menu_item_full_color_mode</source>
        <translation>Full Color Mode</translation>
    </message>
    <message>
        <source>tooltip_menu_item_force_close_mode</source>
        <translation>Force Close Mode</translation>
    </message>
    <message>
        <source>tooltip_menu_item_forced_infrared_mode</source>
        <translation>Forced Infrared Mode</translation>
    </message>
    <message>
        <source>tooltip_menu_item_one_way</source>
        <translation>1 Way</translation>
    </message>
    <message>
        <source>tooltip_menu_item_four_way</source>
        <translation>4 Way</translation>
    </message>
    <message>
        <source>tooltip_menu_item_eight_way</source>
        <translation>8 Way</translation>
    </message>
    <message>
        <source>tooltip_menu_item_nine_way</source>
        <translation>9 Way</translation>
    </message>
    <message>
        <source>tooltip_menu_item_sixteen_way</source>
        <translation>16 Way</translation>
    </message>
    <message>
        <source>tooltip_menu_item_twentyfive_way</source>
        <translation>25 Way</translation>
    </message>
    <message>
        <source>menu_item_volume</source>
        <translation>Volume</translation>
    </message>
    <message>
        <source>menu_item_split_switching</source>
        <translation>Split Screen Switching</translation>
    </message>
    <message>
        <source>menu_item_image_flip</source>
        <translation>Image Flip</translation>
    </message>
    <message>
        <source>menu_item_video_recording</source>
        <translation>Video Recording</translation>
    </message>
    <message>
        <source>menu_item_ptz</source>
        <translation>PTZ</translation>
    </message>
    <message>
        <source>tooltip_menu_item_quarter_speed</source>
        <translation>1/4 Speed</translation>
    </message>
    <message>
        <source>tooltip_menu_item_half_speed</source>
        <translation>1/2 Speed</translation>
    </message>
    <message>
        <source>tooltip_menu_item_normal_double_speed</source>
        <translation>Normal</translation>
    </message>
    <message>
        <source>tooltip_menu_item_double_speed</source>
        <translation>2x Speed</translation>
    </message>
    <message>
        <source>tooltip_menu_item_four_speed</source>
        <translation>4x Speed</translation>
    </message>
    <message>
        <source>tooltip_menu_item_eight_speed</source>
        <translation>8x Speed</translation>
    </message>
</context>
<context>
    <name>PwdLineEditFrame</name>
    <message>
        <source>btn_text_tooltip_show_password</source>
        <translation>Show Password</translation>
    </message>
    <message>
        <source>btn_text_tooltip_hide_password</source>
        <translation>Hide Password</translation>
    </message>
</context>
<context>
    <name>CheckCodeLineEdit</name>
    <message>
        <source>btn_text_get_code</source>
        <translation>Get Code</translation>
    </message>
    <message>
        <source>btn_text_get_code_time</source>
        <translation>Get Code(%1)</translation>
    </message>
</context>
<context>
    <name>SearchLineEdit</name>
    <message>
        <source>btn_text_tooltip_search_content</source>
        <translation>Search Content</translation>
    </message>
    <message>
        <source>btn_text_tooltip_clear_content</source>
        <translation>Clear Content</translation>
    </message>
</context>
<context>
    <name>CalenderWidget</name>
    <message>
        <source>btn_datepicker_last_year</source>
        <translation>Last Year</translation>
    </message>
    <message>
        <source>btn_datepicker_last_month</source>
        <translation>Last Month</translation>
    </message>
    <message>
        <source>btn_datepicker_next_month</source>
        <translation>Next Month</translation>
    </message>
    <message>
        <source>btn_datepicker_next_year</source>
        <translation>Next Year</translation>
    </message>
    <message>
        <source>btn_datepicker_hide</source>
        <translation>Hide</translation>
    </message>
    <message>
        <source>placeholder_sun</source>
        <translation>Sun</translation>
    </message>
    <message>
        <source>datepicker_text_mon</source>
        <translation>Mon</translation>
    </message>
    <message>
        <source>datepicker_text_tue</source>
        <translation>Tue</translation>
    </message>
    <message>
        <source>datepicker_text_wed</source>
        <translation>Wed</translation>
    </message>
    <message>
        <source>datepicker_text_thu</source>
        <translation>Thu</translation>
    </message>
    <message>
        <source>datepicker_text_fri</source>
        <translation>Fri</translation>
    </message>
    <message>
        <source>datepicker_text_sat</source>
        <translation>Sat</translation>
    </message>
    <message>
        <source>datepicker_text_year_february</source>
        <translation>%1-%2</translation>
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
<context>
    <name>AlarmEventManager</name>
    <message>
        <source>init_text_stranger</source>
        <translation>Stranger</translation>
    </message>
</context>
</TS>
