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
    <name>Application</name>
    <message>
        <source>modal_text_settings_not_saved</source>
        <translation>Settings cannot be saved: the file %1 cannot be written.</translation>
    </message>
    <message>
        <source>modal_text_sign_in_not_saved</source>
        <translation>The remembered sign-in cannot be saved: the file %1 cannot be written.</translation>
    </message>
    <message>
        <source>modal_text_group_change_not_saved</source>
        <translation>The group change cannot be saved: the file %1 cannot be written.</translation>
    </message>
    <message>
        <source>modal_text_device_group_not_saved</source>
        <translation>The device's group cannot be saved: the file %1 cannot be written.</translation>
    </message>
    <message>
        <source>text_unsaved_sign_in</source>
        <translation>the remembered sign-in</translation>
    </message>
    <message>
        <source>text_unsaved_groups</source>
        <translation>the groups</translation>
    </message>
    <message>
        <source>text_unsaved_device_groups</source>
        <translation>the devices' groups</translation>
    </message>
    <message>
        <source>text_unsaved_settings</source>
        <translation>settings</translation>
    </message>
    <message>
        <source>text_list_separator</source>
        <translation>, </translation>
    </message>
    <message>
        <source>modal_text_exit_loses_unsaved</source>
        <translation>These changes could not be saved and will be lost if you exit now: %1. Exit anyway?</translation>
    </message>
    <message>
        <source>toast_changes_saved_again</source>
        <translation>The changes that could not be saved are saved now</translation>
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
    <name>SettingWindow</name>
    <message>
        <source>nav_menu_item_system_configuration</source>
        <translation>System Configuration</translation>
    </message>
    <message>
        <source>menu_item_about</source>
        <translation>About</translation>
    </message>
</context>
<context>
    <name>ConfigView</name>
    <message>
        <source>form_item_label_auto_start</source>
        <translation>Auto Start After Boot</translation>
    </message>
    <message>
        <source>form_item_label_message_prompt</source>
        <translation>Sound Notification: </translation>
    </message>
    <message>
        <source>form_item_label_message_reminder_suspension</source>
        <translation>Display Messages in Notifications: </translation>
    </message>
    <message>
        <source>form_item_label_language_switching</source>
        <translation>Language Switching: </translation>
    </message>
    <message>
        <source>form_item_label_video_download_path</source>
        <translation>Video Download Path: </translation>
    </message>
    <message>
        <source>form_item_label_local_screenshot_path</source>
        <translation>Local Screenshot Path: </translation>
    </message>
    <message>
        <source>form_item_label_local_transcoding_path</source>
        <translation>Local Transcoding Path: </translation>
    </message>
    <message>
        <source>form_item_value_radio_on</source>
        <translation>On</translation>
    </message>
    <message>
        <source>form_item_value_radio_off</source>
        <translation>Off</translation>
    </message>
    <message>
        <source>form_item_value_radio_system_language</source>
        <translation>Follow System Language</translation>
    </message>
    <message>
        <source>form_item_value_radio_simplified_chinese</source>
        <translation>Simplified Chinese</translation>
    </message>
    <message>
        <source>form_item_value_radio_traditional_chinese</source>
        <translation>Traditional Chinese</translation>
    </message>
    <message>
        <source>form_item_value_radio_english</source>
        <translation>English</translation>
    </message>
    <message>
        <source>input_summary_location_download_path</source>
        <translation>Downloaded videos are saved here</translation>
    </message>
    <message>
        <source>input_summary_local_screenshot_path</source>
        <translation>Snapshots and saved event pictures go here</translation>
    </message>
    <message>
        <source>input_summary_local_transcoding_path</source>
        <translation>Files converted to MP4 are saved here</translation>
    </message>
    <message>
        <source>btn_text_change_change</source>
        <translation>Change</translation>
    </message>
    <message>
        <source>btn_link_text_open_file_directory</source>
        <translation>Open file directory</translation>
    </message>
    <message>
        <source>modal_text_modified_language</source>
        <translation>You have modified the language environment, it will take effect after restarting the application, whether to restart immediately</translation>
    </message>
    <message>
        <source>toast_text_auto_start_no_desktop_entry</source>
        <translation>The program's desktop entry is not installed, so it cannot start with the desktop</translation>
    </message>
    <message>
        <source>toast_text_auto_start_not_switched_on</source>
        <translation>Auto start could not be switched on</translation>
    </message>
    <message>
        <source>toast_text_auto_start_not_switched_off</source>
        <translation>Auto start could not be switched off</translation>
    </message>
    <message>
        <source>toast_text_folder_not_writable</source>
        <translation>This folder cannot be written to:
%1</translation>
    </message>
    <message>
        <source>text_tip_folder_not_found</source>
        <translation>Folder not found</translation>
    </message>
</context>
<context>
    <name>AboutView</name>
    <message>
        <source>article_title_wardeye_cloud_platform</source>
        <translation>WardEye Cloud Platform</translation>
    </message>
    <message>
        <source>btn_link_text_wardeye_privacy_policy</source>
        <translation>“WardEye Privacy Policy”</translation>
    </message>
    <message>
        <source>text_dravik_communication</source>
        <translation>Dravik Communication Co., Ltd., visit for more services</translation>
    </message>
</context>
<context>
    <name>FeedbackView</name>
    <message>
        <source>反馈类型</source>
        <translation>Feedback Type</translation>
    </message>
    <message>
        <source>问题反馈</source>
        <translation>Problem Report</translation>
    </message>
    <message>
        <source>意见反馈</source>
        <translation>Suggestion</translation>
    </message>
    <message>
        <source>投诉</source>
        <translation>Complaint</translation>
    </message>
    <message>
        <source>请选择问题类型：</source>
        <translation>Problem type: </translation>
    </message>
    <message>
        <source>故障设备选择：</source>
        <translation>Faulty device: </translation>
    </message>
    <message>
        <source>上报日志：</source>
        <translation>Upload log: </translation>
    </message>
    <message>
        <source>（该日志仅用于分析问题原因，不做其它作用）</source>
        <translation>(The log is only used to find the cause of the problem, for nothing else)</translation>
    </message>
    <message>
        <source>上传图片或视频（最多上传3张）</source>
        <translation>Upload pictures or videos (at most 3)</translation>
    </message>
    <message>
        <source>提交</source>
        <translation>Submit</translation>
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
        <source>text_tip_play_prompt</source>
        <translation>Press Play or click a recording on the time axis</translation>
    </message>
    <message>
        <source>status_text_device_left</source>
        <translation>This device is no longer in your account</translation>
    </message>
    <message>
        <source>status_text_wake_up_device</source>
        <translation>Wake up device</translation>
    </message>
    <message>
        <source>status_text_waiting_video</source>
        <translation>Waiting for video…</translation>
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
    <name>TopLevelItemWidget</name>
    <message>
        <source>toast_sure_delete_group</source>
        <translation>Are you sure you want to delete the group (%1)?</translation>
    </message>
</context>
<context>
    <name>TreeDeviceItemWidget</name>
    <message>
        <source>text_shared_by</source>
        <translation>From a device shared by %1</translation>
    </message>
</context>
<context>
    <name>TreeReviewDeviceItemWidget</name>
    <message>
        <source>menu_item_rename</source>
        <translation>Rename</translation>
    </message>
    <message>
        <source>toast_device_recording</source>
        <translation>The current device is recording, are you sure you want to delete the current device?</translation>
    </message>
    <message>
        <source>toast_failed_rename_device</source>
        <translation>Failed to rename the device</translation>
    </message>
    <message>
        <source>text_renaming</source>
        <translation>Renaming…</translation>
    </message>
    <message>
        <source>toast_device_name_empty</source>
        <translation>Device name cannot be empty: the name was not changed</translation>
    </message>
</context>
<context>
    <name>MainFullWidget</name>
    <message>
        <source>text_esc_exit_full</source>
        <translation>Press ESC to exit full screen</translation>
    </message>
</context>
<context>
    <name>ReviewPlayCardWidget</name>
    <message>
        <source>btn_text_closure_closure</source>
        <translation>Closure</translation>
    </message>
    <message>
        <source>btn_text_play_again</source>
        <translation>Play Again</translation>
    </message>
    <message>
        <source>btn_text_tooltip_keep_playing</source>
        <translation>Keep Playing</translation>
    </message>
    <message>
        <source>modal_text_recording</source>
        <translation>The current device is recording, are you sure you want to close the current device?</translation>
    </message>
    <message>
        <source>status_text_wake_up_device</source>
        <translation>Wake up device</translation>
    </message>
    <message>
        <source>text_equipment_patrolling</source>
        <translation>Equipment patrolling</translation>
    </message>
    <message>
        <source>text_waking_up</source>
        <translation>Device is waking up</translation>
    </message>
    <message>
        <source>text_failed_open</source>
        <translation>Failed to open the intercom (please check if the microphone is plugged in correctly)</translation>
    </message>
    <message>
        <source>toast_failed_recording</source>
        <translation>Failed to start recording</translation>
    </message>
    <message>
        <source>toast_failed_screenshot</source>
        <translation>Failed to save screenshot (%1)</translation>
    </message>
    <message>
        <source>toast_screenshot_saved</source>
        <translation>Screenshot saved successfully (%1)</translation>
    </message>
    <message>
        <source>tooltip_menu_item_end_recording</source>
        <translation>End Recording</translation>
    </message>
    <message>
        <source>tooltip_menu_item_start_recording</source>
        <translation>Start Recording</translation>
    </message>
    <message>
        <source>tooltip_menu_item_switch_screen</source>
        <translation>Switch Screen</translation>
    </message>
    <message>
        <source>tooltip_menu_item_turn_off_pip</source>
        <translation>Turn Off Picture-in-Picture</translation>
    </message>
    <message>
        <source>tooltip_menu_item_turn_on_picture-in-picture</source>
        <translation>Turn on Picture-in-Picture</translation>
    </message>
    <message>
        <source>toast_no_sound_output</source>
        <translation>No sound output device was found.</translation>
    </message>
    <message>
        <source>toast_failed_save_recording</source>
        <translation>Failed to save recording (%1)</translation>
    </message>
    <message>
        <source>toast_failed_save_recording_disk_full</source>
        <translation>Failed to save recording: the disk is full (%1)</translation>
    </message>
    <message>
        <source>toast_recording_stopped_disk_full</source>
        <translation>Recording stopped: the disk is full (%1)</translation>
    </message>
    <message>
        <source>toast_recording_ended_saved</source>
        <translation>Recording ended with the video; saved as %1</translation>
    </message>
    <message>
        <source>toast_failed_recording_disk_full</source>
        <translation>Failed to start recording: the disk is full (%1)</translation>
    </message>
    <message>
        <source>toast_failed_recording_folder</source>
        <translation>Failed to start recording: the folder %1 cannot be written to</translation>
    </message>
    <message>
        <source>toast_failed_recording_file</source>
        <translation>Failed to start recording (%1)</translation>
    </message>
</context>
<context>
    <name>NoticeEventItemWidget</name>
    <message>
        <source>btn_text_view</source>
        <translation>View Now</translation>
    </message>
</context>
<context>
    <name>NotificationMessagePopup</name>
    <message>
        <source>wrap_title_message_notification</source>
        <translation>Message Notification</translation>
    </message>
</context>
<context>
    <name>ReviewFaceAlarmWidget</name>
    <message>
        <source>article_title_face_record_list</source>
        <translation>Face record list</translation>
    </message>
    <message>
        <source>form_item_label_total</source>
        <translation>Total: </translation>
    </message>
    <message>
        <source>init_text_stranger</source>
        <translation>Stranger</translation>
    </message>
    <message>
        <source>unit_text_item</source>
        <translation>%1 item</translation>
    </message>
</context>
<context>
    <name>AlarmEventDetailDialog</name>
    <message>
        <source>wrap_title_view</source>
        <translation>View</translation>
    </message>
    <message>
        <source>form_item_label_captured_photos</source>
        <translation>Captured photos: </translation>
    </message>
    <message>
        <source>form_item_label_detection_type</source>
        <translation>Detection type: </translation>
    </message>
    <message>
        <source>form_item_label_alarm_time</source>
        <translation>Alarm time: </translation>
    </message>
    <message>
        <source>form_item_label_faceid</source>
        <translation>Faceid: </translation>
    </message>
    <message>
        <source>form_item_label_personnel_information</source>
        <translation>Person: </translation>
    </message>
    <message>
        <source>form_item_label_bird_info</source>
        <translation>Bird: </translation>
    </message>
    <message>
        <source>form_item_label_bird_capture</source>
        <translation>Bird captures: </translation>
    </message>
    <message>
        <source>form_item_label_similarity</source>
        <translation>similarity</translation>
    </message>
    <message>
        <source>init_text_stranger</source>
        <translation>Stranger</translation>
    </message>
    <message>
        <source>toast_image_acquisition_failed</source>
        <translation>Image acquisition failed</translation>
    </message>
    <message>
        <source>toast_succ_image_saved</source>
        <translation>The image was saved successfully (%1)</translation>
    </message>
    <message>
        <source>toast_failed_image_saved</source>
        <translation>Failed to save image (%1)</translation>
    </message>
</context>
<context>
    <name>FolderOpener</name>
    <message>
        <source>toast_folder_not_opened</source>
        <translation>The folder could not be opened: %1</translation>
    </message>
</context>
<context>
    <name>AlarmEventRecordPlayWidget</name>
    <message>
        <source>btn_text_play_again</source>
        <translation>Play Again</translation>
    </message>
</context>
<context>
    <name>AlarmEventRecordToolbarWidget</name>
    <message>
        <source>btn_text_tooltip_start_download</source>
        <translation>Start Download</translation>
    </message>
    <message>
        <source>toast_download_failed</source>
        <translation>Download failed: no recording in this range</translation>
    </message>
    <message>
        <source>toast_download_part_recorded</source>
        <translation>Only part of this range is recorded: only that part is downloaded</translation>
    </message>
</context>
<context>
    <name>ReviewFaceCaptureItemWidget</name>
    <message>
        <source>form_item_label_faceid</source>
        <translation>Faceid: </translation>
    </message>
    <message>
        <source>form_item_label_from_device</source>
        <translation>From Device %1</translation>
    </message>
</context>
<context>
    <name>VoiceCallItemWidget</name>
    <message>
        <source>alt_text_accept</source>
        <translation>Accept</translation>
    </message>
    <message>
        <source>alt_text_end_call</source>
        <translation>End Call</translation>
    </message>
    <message>
        <source>btn_text_tooltip_close_intercom</source>
        <translation>Close Intercom</translation>
    </message>
    <message>
        <source>btn_text_tooltip_mute</source>
        <translation>Mute</translation>
    </message>
    <message>
        <source>btn_text_tooltip_open_intercom</source>
        <translation>Open Intercom</translation>
    </message>
    <message>
        <source>text_failed_open</source>
        <translation>Failed to open the intercom (please check if the microphone is plugged in correctly)</translation>
    </message>
    <message>
        <source>tooltip_menu_item_unmute</source>
        <translation>Unmute</translation>
    </message>
</context>
<context>
    <name>VoiceCallPopup</name>
    <message>
        <source>toast_end_current_call</source>
        <translation>Please end the current call first</translation>
    </message>
</context>
<context>
    <name>ReviewToolBarsView</name>
    <message>
        <source>btn_text_tooltip_start_playing</source>
        <translation>Start Playing</translation>
    </message>
    <message>
        <source>tooltip_menu_item_pause_playback</source>
        <translation>Pause Playback</translation>
    </message>
    <message>
        <source>tooltip_menu_item_resume_playback</source>
        <translation>Resume Playback</translation>
    </message>
    <message>
        <source>tooltip_menu_item_unmute</source>
        <translation>Unmute</translation>
    </message>
    <message>
        <source>btn_text_tooltip_mute</source>
        <translation>Mute</translation>
    </message>
    <message>
        <source>btn_text_tooltip_switch_code_stream</source>
        <translation>Switch Stream</translation>
    </message>
    <message>
        <source>btn_text_tooltip_ptz_control</source>
        <translation>PTZ Control</translation>
    </message>
    <message>
        <source>btn_text_tooltip_open_intercom</source>
        <translation>Open Intercom</translation>
    </message>
    <message>
        <source>btn_text_tooltip_close_intercom</source>
        <translation>Close Intercom</translation>
    </message>
    <message>
        <source>btn_text_tooltip_light_settings</source>
        <translation>Light Settings</translation>
    </message>
    <message>
        <source>btn_text_tooltip_flip_screen</source>
        <translation>Flip Screen</translation>
    </message>
    <message>
        <source>btn_text_tooltip_split_screen_fun</source>
        <translation>Split Screen</translation>
    </message>
    <message>
        <source>tooltip_menu_item_electronic_zoom</source>
        <translation>Digital Zoom</translation>
    </message>
    <message>
        <source>btn_text_tooltip_record_video</source>
        <translation>Record Video</translation>
    </message>
    <message>
        <source>btn_text_tooltip_screenshot</source>
        <translation>Snapshot</translation>
    </message>
    <message>
        <source>tooltip_menu_item_instant_replay</source>
        <translation>Instant Replay</translation>
    </message>
    <message>
        <source>btn_text_tooltip_full_screen</source>
        <translation>Full Screen</translation>
    </message>
    <message>
        <source>btn_text_video_tour</source>
        <translation>Video Tour</translation>
    </message>
    <message>
        <source>btn_text_tooltip_patrol_settings</source>
        <translation>Patrol Settings</translation>
    </message>
    <message>
        <source>toast_punch_intercom</source>
        <translation>The space bar can quickly toggle intercom function.</translation>
    </message>
</context>
<context>
    <name>VideoTourSiteDialog</name>
    <message>
        <source>btn_text_tooltip_patrol_settings</source>
        <translation>Patrol Settings</translation>
    </message>
    <message>
        <source>form_item_label_patrol_equipment_selection</source>
        <translation>Tour Devices: </translation>
    </message>
    <message>
        <source>form_item_label_patrol_position_selection</source>
        <translation>Tour Positions: </translation>
    </message>
    <message>
        <source>form_item_label_switching_time</source>
        <translation>Tour Interval: </translation>
    </message>
    <message>
        <source>form_item_label_video_tour_switch</source>
        <translation>Tour Switch: </translation>
    </message>
    <message>
        <source>summary_according_set_time</source>
        <translation>The tour windows switch to the next devices at the set interval.</translation>
    </message>
    <message>
        <source>summary_select_location</source>
        <translation>Click the windows that take part in the tour.</translation>
    </message>
    <message>
        <source>summary_turned_on</source>
        <translation>When turned on, the chosen devices are played in turn in the chosen windows of the live view.</translation>
    </message>
    <message>
        <source>text_have_selected</source>
        <translation>%1 units have been selected</translation>
    </message>
    <message>
        <source>text_second</source>
        <translation>second</translation>
    </message>
    <message>
        <source>toast_equipment_not_selected</source>
        <translation>Patrol equipment not selected</translation>
    </message>
    <message>
        <source>toast_no_position_selected</source>
        <translation>No patrol position selected</translation>
    </message>
    <message>
        <source>toast_number_devices_cannot_less</source>
        <translation>The number of patrol devices cannot be less than the number of patrol locations</translation>
    </message>
    <message>
        <source>toast_select_device</source>
        <translation>Please select a device</translation>
    </message>
    <message>
        <source>validate_text_selectable_range</source>
        <translation>Selectable range: %1-%2</translation>
    </message>
</context>
<context>
    <name>VideoTourDeviceSelectionDialog</name>
    <message>
        <source>btn_text_reset</source>
        <translation>Reset</translation>
    </message>
    <message>
        <source>btn_text_search</source>
        <translation>Search</translation>
    </message>
    <message>
        <source>dlg_title_tour_device_selection</source>
        <translation>Device Selection</translation>
    </message>
    <message>
        <source>form_item_label_device_grouping</source>
        <translation>Device Grouping: </translation>
    </message>
    <message>
        <source>form_item_label_device_search</source>
        <translation>Device Search: </translation>
    </message>
    <message>
        <source>form_item_value_select_group_all</source>
        <translation>Group All</translation>
    </message>
    <message>
        <source>placeholder_enter_name_or_id</source>
        <translation>device name or ID</translation>
    </message>
</context>
<context>
    <name>TourDeviceSelectionListWidget</name>
    <message>
        <source>article_title_device_grouping</source>
        <translation>Device Grouping</translation>
    </message>
    <message>
        <source>btn_text_tooltip_device_status</source>
        <translation>Device Status</translation>
    </message>
    <message>
        <source>columns_title_device_id</source>
        <translation>Device ID</translation>
    </message>
    <message>
        <source>columns_title_name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>pagination_go_to</source>
        <translation>Go To</translation>
    </message>
    <message>
        <source>pagination_item_page</source>
        <translation>%1 item/page</translation>
    </message>
    <message>
        <source>pagination_page</source>
        <translation>Page</translation>
    </message>
    <message>
        <source>pagination_total_item</source>
        <translation>A total of %1 item</translation>
    </message>
</context>
<context>
    <name>TourDeviceSelectionItemWidget</name>
    <message>
        <source>btn_text_tooltip_offline</source>
        <translation>Offline</translation>
    </message>
    <message>
        <source>btn_text_tooltip_online</source>
        <translation>Online</translation>
    </message>
    <message>
        <source>status_text_dormant</source>
        <translation>Dormant</translation>
    </message>
</context>
<context>
    <name>BaseWindow</name>
    <message>
        <source>btn_text_tooltip_exit</source>
        <translation>Exit</translation>
    </message>
    <message>
        <source>btn_text_tooltip_maximize</source>
        <translation>Maximize</translation>
    </message>
    <message>
        <source>btn_text_tooltip_minimize</source>
        <translation>Minimize</translation>
    </message>
</context>
<context>
    <name>LoginWindow</name>
    <message>
        <source>app_name_wardeye_pro</source>
        <translation>WardEye Pro</translation>
    </message>
    <message>
        <source>btn_text_quit</source>
        <translation>Quit</translation>
    </message>
    <message>
        <source>toast_network_disconnected</source>
        <translation>Network disconnected</translation>
    </message>
    <message>
        <source>toast_network_request_failed</source>
        <translation>The network request failed, please check the network status</translation>
    </message>
    <message>
        <source>toast_network_restored</source>
        <translation>Network restored</translation>
    </message>
</context>
<context>
    <name>AccountLoginWidget</name>
    <message>
        <source>alt_text_scan_code</source>
        <translation>Scan code to log in</translation>
    </message>
    <message>
        <source>article_title_login_please</source>
        <translation>Welcome</translation>
    </message>
    <message>
        <source>btn_link_text_forget_password</source>
        <translation>Forgot password?</translation>
    </message>
    <message>
        <source>btn_link_text_log_in</source>
        <translation>Log In</translation>
    </message>
    <message>
        <source>btn_text_logging_in</source>
        <translation>Logging in...</translation>
    </message>
    <message>
        <source>btn_text_sign_up</source>
        <translation>Sign Up</translation>
    </message>
    <message>
        <source>form_item_value_checkbox_remember_password</source>
        <translation>Remember Password</translation>
    </message>
    <message>
        <source>placeholder_enter_password</source>
        <translation>Please enter password</translation>
    </message>
    <message>
        <source>placeholder_enter_phone_number</source>
        <translation>Please enter phone number or email</translation>
    </message>
    <message>
        <source>text_no_account</source>
        <translation>Don't have an account yet? click to go </translation>
    </message>
    <message>
        <source>toast_login_failed</source>
        <translation>Login failed</translation>
    </message>
    <message>
        <source>toast_network_failed</source>
        <translation>Network request failed</translation>
    </message>
    <message>
        <source>validate_text_account_not_exist</source>
        <translation>The account you entered does not exist, please re-enter</translation>
    </message>
    <message>
        <source>validate_text_password_incorrect</source>
        <translation>The password you entered is incorrect, please re-enter</translation>
    </message>
    <message>
        <source>validate_text_forgotten_password_still_stored</source>
        <translation>The password is still stored: it could not be removed</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>app_name_platform</source>
        <translation>WardEye Cloud Video Management</translation>
    </message>
    <message>
        <source>app_name_wardeye_pro</source>
        <translation>WardEye Pro</translation>
    </message>
    <message>
        <source>menu_item_video_playback_simplify</source>
        <translation>Playback</translation>
    </message>
    <message>
        <source>modal_text_after_logging_out</source>
        <translation>Are you sure you want to sign out?</translation>
    </message>
    <message>
        <source>modal_text_sure_exit</source>
        <translation>Are you sure to exit the program?</translation>
    </message>
    <message>
        <source>nav_menu_item_sd_card_transcoding_simplify</source>
        <translation>Transcoding</translation>
    </message>
    <message>
        <source>nav_menu_item_system_configuration_simplify</source>
        <translation>System</translation>
    </message>
    <message>
        <source>nav_menu_item_video_preview_simplify</source>
        <translation>Preview</translation>
    </message>
    <message>
        <source>nav_menu_item_warning_message_simplify</source>
        <translation>Message</translation>
    </message>
    <message>
        <source>toast_account_has_logged</source>
        <translation>Your account has been logged in on another device</translation>
    </message>
    <message>
        <source>toast_device_deleted_successfully</source>
        <translation>Device deleted successfully (%1)</translation>
    </message>
    <message>
        <source>toast_device_deletion_failed</source>
        <translation>Failed to delete device (%1)</translation>
    </message>
    <message>
        <source>toast_network_abnormal</source>
        <translation>The network is abnormal, please check the network</translation>
    </message>
    <message>
        <source>toast_shared_failed</source>
        <translation>Failed to share device (%1) to user (%2)</translation>
    </message>
    <message>
        <source>toast_shared_succ</source>
        <translation>Device (%1) shared with user (%2) successfully</translation>
    </message>
    <message>
        <source>toast_video_download_complete</source>
        <translation>Video download complete (%1)</translation>
    </message>
    <message>
        <source>toast_video_transcoding_complete</source>
        <translation>Video transcoding complete (%1)</translation>
    </message>
    <message>
        <source>toast_video_download_failed</source>
        <translation>Video download failed (%1): %2</translation>
    </message>
    <message>
        <source>toast_video_download_stopped</source>
        <translation>Video download stopped (%1): %2</translation>
    </message>
</context>
<context>
    <name>MainObject</name>
    <message>
        <source>toast_sign_out_failed</source>
        <translation>Sign out failed</translation>
    </message>
</context>
<context>
    <name>LoginFormPage</name>
    <message>
        <source>btn_link_text_log_in</source>
        <translation>Log In</translation>
    </message>
    <message>
        <source>placeholder_enter_password</source>
        <translation>Please enter password</translation>
    </message>
    <message>
        <source>placeholder_enter_phone_number</source>
        <translation>Please enter phone number or email</translation>
    </message>
    <message>
        <source>placeholder_enter_verification</source>
        <translation>Please enter verification code</translation>
    </message>
    <message>
        <source>toast_captcha_request_failed</source>
        <translation>Captcha request failed</translation>
    </message>
    <message>
        <source>toast_verification_request_successful</source>
        <translation>The verification code request is successful, please pay attention to check</translation>
    </message>
    <message>
        <source>validate_text_account_not_exist</source>
        <translation>The account you entered does not exist, please re-enter</translation>
    </message>
</context>
<context>
    <name>UserRegisterWidget</name>
    <message>
        <source>article_title_register_account</source>
        <translation>Register an account</translation>
    </message>
    <message>
        <source>btn_text_sign_up</source>
        <translation>Sign Up</translation>
    </message>
    <message>
        <source>btn_text_signing_up</source>
        <translation>Signing up...</translation>
    </message>
    <message>
        <source>placeholder_set_password</source>
        <translation>Please set a password</translation>
    </message>
    <message>
        <source>text_remember_account</source>
        <translation>Remember account? Click to go </translation>
    </message>
    <message>
        <source>toast_account_registration_failed</source>
        <translation>Account registration failed</translation>
    </message>
    <message>
        <source>toast_account_registration_successful</source>
        <translation>Account registration successful</translation>
    </message>
    <message>
        <source>toast_login_failed</source>
        <translation>Login failed</translation>
    </message>
</context>
<context>
    <name>UserRetrievePwdWidget</name>
    <message>
        <source>btn_link_text_forget_password</source>
        <translation>Forgot password?</translation>
    </message>
    <message>
        <source>btn_text_save</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>btn_text_saving</source>
        <translation>Saving...</translation>
    </message>
    <message>
        <source>placeholder_enter_new_password</source>
        <translation>Please re-enter the new password</translation>
    </message>
    <message>
        <source>placeholder_set_new_password</source>
        <translation>Please set a new password</translation>
    </message>
    <message>
        <source>text_remember_password</source>
        <translation>Remember your password? Click to go </translation>
    </message>
    <message>
        <source>toast_password_reset_failed</source>
        <translation>Password reset failed</translation>
    </message>
    <message>
        <source>toast_password_reset_successful</source>
        <translation>Password reset successful</translation>
    </message>
    <message>
        <source>validate_text_passwords_do_not_match</source>
        <translation>The two entered passwords do not match</translation>
    </message>
</context>
<context>
    <name>AccountJobs</name>
    <message>
        <source>modal_text_jobs_conversions</source>
        <translation>Conversions running or waiting: %1</translation>
    </message>
    <message>
        <source>modal_text_jobs_conversions_stopped</source>
        <translation>Conversions stopped: %1</translation>
    </message>
    <message>
        <source>modal_text_jobs_downloads</source>
        <translation>Downloads running or waiting: %1</translation>
    </message>
    <message>
        <source>modal_text_jobs_downloads_stopped</source>
        <translation>Downloads stopped: %1</translation>
    </message>
    <message>
        <source>modal_text_jobs_recordings</source>
        <translation>Recordings running: %1</translation>
    </message>
    <message>
        <source>modal_text_jobs_recordings_not_saved</source>
        <translation>Recordings stopped that could not be saved: %1</translation>
    </message>
    <message>
        <source>modal_text_jobs_recordings_saved</source>
        <translation>Recordings stopped and saved: %1</translation>
    </message>
    <message>
        <source>modal_text_jobs_recordings_will_stop</source>
        <translation>They will be stopped and saved.</translation>
    </message>
    <message>
        <source>modal_text_jobs_will_stop</source>
        <translation>They will be stopped.</translation>
    </message>
</context>
<context>
    <name>AccountInfoDialog</name>
    <message>
        <source>form_item_label_login_account</source>
        <translation>Login Account: </translation>
    </message>
    <message>
        <source>form_item_label_username</source>
        <translation>Username: </translation>
    </message>
    <message>
        <source>toast_failed_modify_nickname</source>
        <translation>Failed to modify nickname</translation>
    </message>
    <message>
        <source>toast_nickname_changed_successfully</source>
        <translation>Nickname changed successfully</translation>
    </message>
    <message>
        <source>wrap_title_account_information</source>
        <translation>Account Information</translation>
    </message>
</context>
<context>
    <name>ChangePawDialog</name>
    <message>
        <source>form_item_label_double_confirm</source>
        <translation>Double Confirm: </translation>
    </message>
    <message>
        <source>form_item_label_new_password</source>
        <translation>New Password: </translation>
    </message>
    <message>
        <source>form_item_label_old_password</source>
        <translation>Old Password: </translation>
    </message>
    <message>
        <source>validate_text_enter_original_password</source>
        <translation>Please enter original password</translation>
    </message>
    <message>
        <source>validate_text_passwords_not_match</source>
        <translation>The two entered passwords do not match</translation>
    </message>
</context>
<context>
    <name>QrLoginWidget</name>
    <message>
        <source>article_title_log_in_scanning</source>
        <translation>Log in by scanning code</translation>
    </message>
    <message>
        <source>article_title_phone_scan</source>
        <translation>Mobile phone scan code security login</translation>
    </message>
    <message>
        <source>article_title_qr_code_invalid</source>
        <translation>QR code is invalid</translation>
    </message>
    <message>
        <source>article_title_qr_code_request_failed</source>
        <translation>QR code request failed</translation>
    </message>
    <message>
        <source>btn_text_account_login</source>
        <translation>Account Login</translation>
    </message>
    <message>
        <source>btn_text_click_refresh</source>
        <translation>Click to Refresh</translation>
    </message>
    <message>
        <source>btn_text_free_registration</source>
        <translation>Free Registration</translation>
    </message>
    <message>
        <source>text_scan_qr_code</source>
        <translation>Scan the QR code to download the WardEye Pro APP to add devices</translation>
    </message>
    <message>
        <source>toast_network_failed</source>
        <translation>Network request failed</translation>
    </message>
    <message>
        <source>toast_scan_successful</source>
        <translation>Scan successful</translation>
    </message>
</context>
<context>
    <name>QrLoginNetUtils</name>
    <message>
        <source>article_title_qr_code_request_failed</source>
        <translation>QR code request failed</translation>
    </message>
    <message>
        <source>toast_network_failed</source>
        <translation>Network request failed</translation>
    </message>
</context>
<context>
    <name>AlarmEventManager</name>
    <message>
        <source>init_text_stranger</source>
        <translation>Stranger</translation>
    </message>
</context>
<context>
    <name>AlarmWindow</name>
    <message>
        <source>form_item_label_faceid</source>
        <translation>Faceid: </translation>
    </message>
    <message>
        <source>placeholder_please_enter</source>
        <translation>Please enter</translation>
    </message>
    <message>
        <source>form_item_label_event_type</source>
        <translation>Event Type: </translation>
    </message>
    <message>
        <source>form_item_label_time</source>
        <translation>Time: </translation>
    </message>
    <message>
        <source>btn_text_search</source>
        <translation>Search</translation>
    </message>
    <message>
        <source>btn_text_reset</source>
        <translation>Reset</translation>
    </message>
    <message>
        <source>btn_text_bulk_delete_bulk_delete</source>
        <translation>Bulk Delete</translation>
    </message>
    <message>
        <source>toast_no_event_selected</source>
        <translation>No event selected</translation>
    </message>
    <message>
        <source>modal_text_sure_to_delete</source>
        <translation>Are you sure you want to delete?</translation>
    </message>
    <message>
        <source>toast_removed_successfully</source>
        <translation>Removed successfully</translation>
    </message>
    <message>
        <source>toast_removed_failed</source>
        <translation>Removal failed</translation>
    </message>
    <message>
        <source>form_item_value_select_all_activities</source>
        <translation>All Activities</translation>
    </message>
</context>
<context>
    <name>AlarmDeviceEventListWidget</name>
    <message>
        <source>columns_title_alarm_screenshot</source>
        <translation>Screenshot</translation>
    </message>
    <message>
        <source>columns_title_faceid</source>
        <translation>Face ID</translation>
    </message>
    <message>
        <source>columns_title_device_id</source>
        <translation>Device ID</translation>
    </message>
    <message>
        <source>columns_title_name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>columns_title_event_type</source>
        <translation>Event Type</translation>
    </message>
    <message>
        <source>columns_title_alarm_time</source>
        <translation>Alarm Time</translation>
    </message>
    <message>
        <source>columns_title_view_delete</source>
        <translation>View/Delete</translation>
    </message>
    <message>
        <source>pagination_total_item</source>
        <translation>A total of %1 item</translation>
    </message>
    <message>
        <source>pagination_previous_page</source>
        <translation>Previous page</translation>
    </message>
    <message>
        <source>pagination_next_page</source>
        <translation>Next page</translation>
    </message>
    <message>
        <source>pagination_go_to</source>
        <translation>Go To</translation>
    </message>
    <message>
        <source>pagination_page</source>
        <translation>Page</translation>
    </message>
    <message>
        <source>pagination_item_page</source>
        <translation>%1 item/page</translation>
    </message>
    <message>
        <source>text_event_list_failed</source>
        <translation>The events of this day could not be read</translation>
    </message>
    <message>
        <source>text_event_list_failed_some</source>
        <translation>The events of %1 of %2 devices could not be read</translation>
    </message>
    <message>
        <source>text_event_list_loading</source>
        <translation>Loading the day's events…</translation>
    </message>
    <message>
        <source>btn_text_retry_read</source>
        <translation>Retry</translation>
    </message>
</context>
<context>
    <name>AlarmDeviceEventItemWidget</name>
    <message>
        <source>btn_text_tooltip_details</source>
        <translation>Details</translation>
    </message>
    <message>
        <source>btn_text_tooltip_delete_event</source>
        <translation>Delete event</translation>
    </message>
</context>
<context>
    <name>AlarmSidebarView</name>
    <message>
        <source>placeholder_enter_name_or_id</source>
        <translation>device name or ID</translation>
    </message>
    <message>
        <source>form_item_value_checkbox_all_equipment</source>
        <translation>All Equipment</translation>
    </message>
</context>
<context>
    <name>ReviewDeviceListWidget</name>
    <message>
        <source>placeholder_enter_name_or_id</source>
        <translation>device name or ID</translation>
    </message>
    <message>
        <source>btn_text_tooltip_card_layout</source>
        <translation>Card Layout</translation>
    </message>
    <message>
        <source>btn_text_tooltip_list_layout</source>
        <translation>List Layout</translation>
    </message>
    <message>
        <source>wrap_title_device_list</source>
        <translation>Device List</translation>
    </message>
    <message>
        <source>tooltip_click_device_a</source>
        <translation>Double-click a device to play it in the selected window</translation>
    </message>
    <message>
        <source>tooltip_click_device_b</source>
        <translation>Drag a device onto a window to play it there</translation>
    </message>
    <message>
        <source>tooltip_click_device_c</source>
        <translation>Right-click a device for more actions</translation>
    </message>
    <message>
        <source>wrap_title_create_group</source>
        <translation>Create Group</translation>
    </message>
    <message>
        <source>text_no_device</source>
        <translation>There is no device in the current device list, please go to add device</translation>
    </message>
    <message>
        <source>wrap_title_add_device</source>
        <translation>Add Device</translation>
    </message>
    <message>
        <source>btn_text_remove_device_remove_device</source>
        <translation>Remove</translation>
    </message>
    <message>
        <source>btn_text_add</source>
        <translation>Add</translation>
    </message>
    <message>
        <source>btn_text_closure_closure</source>
        <translation>Closure</translation>
    </message>
    <message>
        <source>btn_text_select_all_select_all</source>
        <translation>Select All</translation>
    </message>
    <message>
        <source>btn_text_unselect_all_unselect_all</source>
        <translation>Unselect All</translation>
    </message>
    <message>
        <source>menu_item_delete</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>modal_text_sure_delete_devices</source>
        <translation>Are you sure you want to delete these devices?</translation>
    </message>
    <message>
        <source>modal_text_sure_delete_one_device</source>
        <translation>Are you sure you want to delete 1 device?</translation>
    </message>
    <message>
        <source>modal_text_sure_delete_count_devices</source>
        <translation>Are you sure you want to delete %1 devices?</translation>
    </message>
</context>
<context>
    <name>DeviceListFailureView</name>
    <message>
        <source>text_device_list_failed</source>
        <translation>The device list could not be loaded</translation>
    </message>
    <message>
        <source>btn_text_reload_device_list</source>
        <translation>Retry</translation>
    </message>
</context>
<context>
    <name>ReviewSidebarView</name>
    <message>
        <source>wrap_title_device_list</source>
        <translation>Device List</translation>
    </message>
    <message>
        <source>tab_label_face_capture</source>
        <translation>Face Capture</translation>
    </message>
</context>
<context>
    <name>ReviewNormalToolbarWidget</name>
    <message>
        <source>tooltip_menu_item_electronic_zoom</source>
        <translation>Electronic Zoom</translation>
    </message>
    <message>
        <source>tooltip_menu_item_instant_replay</source>
        <translation>Instant Replay</translation>
    </message>
    <message>
        <source>tooltip_menu_item_pause_playback</source>
        <translation>Pause Playback</translation>
    </message>
    <message>
        <source>tooltip_menu_item_unmute</source>
        <translation>Unmute</translation>
    </message>
</context>
<context>
    <name>ReviewPlayToolbarWidget</name>
    <message>
        <source>btn_text_tooltip_mute</source>
        <translation>Mute</translation>
    </message>
    <message>
        <source>tooltip_menu_item_fhd</source>
        <translation>FHD</translation>
    </message>
    <message>
        <source>tooltip_menu_item_hd</source>
        <translation>HD</translation>
    </message>
    <message>
        <source>tooltip_menu_item_pause_playback</source>
        <translation>Pause Playback</translation>
    </message>
    <message>
        <source>tooltip_menu_item_resume_playback</source>
        <translation>Resume Playback</translation>
    </message>
    <message>
        <source>tooltip_menu_item_unmute</source>
        <translation>Unmute</translation>
    </message>
</context>
<context>
    <name>ReviewRecordToolbarWidget</name>
    <message>
        <source>text_have_recorded</source>
        <translation>Recorded %1</translation>
    </message>
</context>
<context>
    <name>PtzOperationWidget</name>
    <message>
        <source>menu_item_ptz</source>
        <translation>PTZ</translation>
    </message>
    <message>
        <source>form_item_label_sensitivity</source>
        <translation>Sensitivity</translation>
    </message>
    <message>
        <source>form_item_label_optical_zoom_control</source>
        <translation>Optical Zoom Control</translation>
    </message>
    <message>
        <source>form_item_label_zoom</source>
        <translation>Zoom</translation>
    </message>
</context>
<context>
    <name>RecordPlayCardWidget</name>
    <message>
        <source>btn_text_closure_closure</source>
        <translation>Closure</translation>
    </message>
    <message>
        <source>btn_text_tooltip_keep_playing</source>
        <translation>Keep Playing</translation>
    </message>
    <message>
        <source>btn_text_play_again</source>
        <translation>Play Again</translation>
    </message>
</context>
<context>
    <name>RecordToolBarsView</name>
    <message>
        <source>btn_text_download</source>
        <translation>Download</translation>
    </message>
    <message>
        <source>btn_text_tooltip_double_speed</source>
        <translation>Double Speed</translation>
    </message>
    <message>
        <source>btn_text_tooltip_full_screen</source>
        <translation>Full Screen</translation>
    </message>
    <message>
        <source>btn_text_tooltip_go_ahead</source>
        <translation>Go Ahead</translation>
    </message>
    <message>
        <source>btn_text_tooltip_keep_playing</source>
        <translation>Keep Playing</translation>
    </message>
    <message>
        <source>btn_text_tooltip_mute</source>
        <translation>Mute</translation>
    </message>
    <message>
        <source>btn_text_tooltip_play_strategy</source>
        <translation>Play Strategy</translation>
    </message>
    <message>
        <source>btn_text_tooltip_start_playing</source>
        <translation>Start Playing</translation>
    </message>
    <message>
        <source>btn_text_tooltip_step_back</source>
        <translation>Step Back</translation>
    </message>
    <message>
        <source>btn_text_tooltip_unmute</source>
        <translation>Unmute</translation>
    </message>
    <message>
        <source>menu_item_all_events</source>
        <translation>All Events</translation>
    </message>
    <message>
        <source>menu_item_event_video</source>
        <translation>Event Video</translation>
    </message>
    <message>
        <source>menu_item_regular_video</source>
        <translation>Regular Video</translation>
    </message>
    <message>
        <source>tooltip_menu_item_pause_playback</source>
        <translation>Pause Playback</translation>
    </message>
    <message>
        <source>tooltip_menu_item_unmute</source>
        <translation>Unmute</translation>
    </message>
</context>
<context>
    <name>PlaybackStrategyDialog</name>
    <message>
        <source>form_item_label_event_playback_double_speed</source>
        <translation>Event Playback Double Speed</translation>
    </message>
    <message>
        <source>form_item_label_normal_playback_double_speed</source>
        <translation>Normal Playback Double Speed</translation>
    </message>
    <message>
        <source>form_item_label_skip_regular_recording</source>
        <translation>Skip Regular Recording</translation>
    </message>
    <message>
        <source>wrap_title_play_policy_settings</source>
        <translation>Play Policy Settings</translation>
    </message>
</context>
<context>
    <name>RecordTimeToolView</name>
    <message>
        <source>pagination_previous_page</source>
        <translation>Previous Page</translation>
    </message>
    <message>
        <source>pagination_next_page</source>
        <translation>Next Page</translation>
    </message>
</context>
<context>
    <name>RecordSidebarView</name>
    <message>
        <source>placeholder_enter_name_or_id</source>
        <translation>device name or ID</translation>
    </message>
    <message>
        <source>btn_text_tooltip_card_layout</source>
        <translation>Card Layout</translation>
    </message>
    <message>
        <source>btn_text_tooltip_list_layout</source>
        <translation>List Layout</translation>
    </message>
    <message>
        <source>wrap_title_device_list</source>
        <translation>Device List</translation>
    </message>
    <message>
        <source>tooltip_click_drag_device</source>
        <translation>Double-click or drag the list device to the playback window to play</translation>
    </message>
    <message>
        <source>btn_text_expand_calendar</source>
        <translation>Expand Calendar</translation>
    </message>
</context>
<context>
    <name>DownloadFolder</name>
    <message>
        <source>text_tip_download_folder_empty</source>
        <translation>Please choose a folder to save to</translation>
    </message>
    <message>
        <source>text_tip_download_folder_missing</source>
        <translation>The folder %1 does not exist</translation>
    </message>
    <message>
        <source>text_tip_download_folder_unwritable</source>
        <translation>Files cannot be saved in the folder %1</translation>
    </message>
</context>
<context>
    <name>GeneralVideoDownloadDialog</name>
    <message>
        <source>wrap_title_time_video_download</source>
        <translation>Time Period Video Download</translation>
    </message>
    <message>
        <source>modal_text_select_time_video_download</source>
        <translation>Please select the time period video you want to download</translation>
    </message>
    <message>
        <source>modal_text_download_two_hours</source>
        <translation>(Up to two hours to download)</translation>
    </message>
    <message>
        <source>form_item_label_save_to</source>
        <translation>Save To: </translation>
    </message>
    <message>
        <source>text_tip_download_no_recording_day</source>
        <translation>There is no recording on this day</translation>
    </message>
    <message>
        <source>text_tip_download_range_empty</source>
        <translation>The end time must be later than the start time</translation>
    </message>
    <message>
        <source>text_tip_download_time_unread</source>
        <translation>The time typed is incomplete or outside the period that can be chosen</translation>
    </message>
    <message>
        <source>text_tip_download_no_recording_range</source>
        <translation>There is no recording in the selected time period</translation>
    </message>
    <message>
        <source>toast_text_folder_not_writable</source>
        <translation>This folder cannot be written to:
%1</translation>
    </message>
</context>
<context>
    <name>EventVideoDownloadDialog</name>
    <message>
        <source>wrap_title_event_video_download</source>
        <translation>Event Video Download</translation>
    </message>
    <message>
        <source>btn_text_download</source>
        <translation>Download</translation>
    </message>
    <message>
        <source>form_item_label_save_to</source>
        <translation>Save To: </translation>
    </message>
    <message>
        <source>text_tip_event_down_excess</source>
        <translation>Up to %1 event videos can be selected for download</translation>
    </message>
    <message>
        <source>text_tip_download_no_event_checked</source>
        <translation>Please select at least one event</translation>
    </message>
    <message>
        <source>text_tip_download_no_recording_events</source>
        <translation>There is no recording of the selected events</translation>
    </message>
    <message>
        <source>text_tip_download_events_part_recorded</source>
        <translation>Some of the selected events are recorded only in part: only what is recorded is downloaded</translation>
    </message>
</context>
<context>
    <name>EventVideoDownItemWidget</name>
    <message>
        <source>unit_text_seconds</source>
        <translation>%1 seconds</translation>
    </message>
</context>
<context>
    <name>DownloadDetailsDialog</name>
    <message>
        <source>menu_item_time_slot_download</source>
        <translation>Time Slot Download</translation>
    </message>
    <message>
        <source>btn_text_cancel_all</source>
        <translation>Cancel All</translation>
    </message>
</context>
<context>
    <name>DownloadDetailsItemWidget</name>
    <message>
        <source>btn_text_waiting_download</source>
        <translation>Waiting to Download</translation>
    </message>
    <message>
        <source>text_downloaded_total_unknown</source>
        <translation>Downloaded %1(s)/total (unknown)</translation>
    </message>
    <message>
        <source>text_downloaded_total</source>
        <translation>Downloaded %1(s)/Total %2(s)</translation>
    </message>
    <message>
        <source>text_download_failed_reason</source>
        <translation>Download failed: %1</translation>
    </message>
    <message>
        <source>text_download_stopped_reason</source>
        <translation>Download stopped: %1</translation>
    </message>
</context>
<context>
    <name>RecordWindow</name>
    <message>
        <source>btn_text_tooltip_start_download</source>
        <translation>Start Download</translation>
    </message>
</context>
<context>
    <name>AddGroupChoice</name>
    <message>
        <source>form_item_value_select_add_group</source>
        <translation>Add Group</translation>
    </message>
    <message>
        <source>validate_toast_failed_add_group_up</source>
        <translation>Failed to add group (up to %1 groups can be created)</translation>
    </message>
    <message>
        <source>validate_toast_failed_add_group</source>
        <translation>Failed to add group</translation>
    </message>
    <message>
        <source>toast_added_to_group_instead</source>
        <translation>Added to the group "%1" instead</translation>
    </message>
</context>
<context>
    <name>DeviceAddDialog</name>
    <message>
        <source>wrap_title_add_device</source>
        <translation>Add Device</translation>
    </message>
    <message>
        <source>tab_label_search_device_lan</source>
        <translation>Search Devices in Lan</translation>
    </message>
    <message>
        <source>tab_label_add_devices</source>
        <translation>Manually Add Devices</translation>
    </message>
    <message>
        <source>tab_label_other_ways_add_devices</source>
        <translation>Other Ways to Add Devices</translation>
    </message>
</context>
<context>
    <name>DeviceAddOtherWidget</name>
    <message>
        <source>text_scan_qr</source>
        <translation>Scan the QR code to download the WardEye Pro APP to add devices</translation>
    </message>
</context>
<context>
    <name>DeviceAddManuallyWidget</name>
    <message>
        <source>placeholder_enter_license</source>
        <translation>Please enter license</translation>
    </message>
    <message>
        <source>form_item_label_select_group</source>
        <translation>Select Group: </translation>
    </message>
    <message>
        <source>text_license_imported</source>
        <translation>The license form of the device can be imported for batch addition. Excel format is supported</translation>
    </message>
    <message>
        <source>btn_text_select_document</source>
        <translation>Select Document</translation>
    </message>
    <message>
        <source>btn_text_download_template</source>
        <translation>Download Form Template</translation>
    </message>
    <message>
        <source>wrap_title_add_device</source>
        <translation>Add Device</translation>
    </message>
    <message>
        <source>toast_added_successfully</source>
        <translation>Device added successfully (%1)</translation>
    </message>
    <message>
        <source>toast_added_failed</source>
        <translation>Failed to add device (%1)</translation>
    </message>
    <message>
        <source>toast_device_not_found_by_license</source>
        <translation>No device found for this license</translation>
    </message>
    <message>
        <source>toast_device_already_in_list</source>
        <translation>The device is already in the list</translation>
    </message>
    <message>
        <source>toast_template_download_complete</source>
        <translation>Template download complete</translation>
    </message>
    <message>
        <source>toast_template_download_failed</source>
        <translation>Template download failed</translation>
    </message>
    <message>
        <source>btn_text_adding</source>
        <translation>Adding…</translation>
    </message>
    <message>
        <source>toast_add_device_no_answer</source>
        <translation>Failed to add device (%1): the cloud did not answer in time</translation>
    </message>
</context>
<context>
    <name>DeviceAddItemCard</name>
    <message>
        <source>form_item_label_device_name</source>
        <translation>Device Name: </translation>
    </message>
    <message>
        <source>form_item_label_device_id</source>
        <translation>Device ID: </translation>
    </message>
    <message>
        <source>form_item_label_ip_address</source>
        <translation>IP Address: </translation>
    </message>
    <message>
        <source>btn_text_add</source>
        <translation>Add</translation>
    </message>
</context>
<context>
    <name>DeviceLANAddSearchWidget</name>
    <message>
        <source>text_searching_lan</source>
        <translation>Searching for LAN devices, please wait...</translation>
    </message>
</context>
<context>
    <name>DeviceLANAddSearchTimeoutWidget</name>
    <message>
        <source>res_text_not_found_local_network</source>
        <translation>The latest device is not found in the local area network, please make sure the device is connected correctly</translation>
    </message>
    <message>
        <source>summary_same_router_computer</source>
        <translation>If the device is not connected to the same router as your computer, you can manually add the device</translation>
    </message>
    <message>
        <source>btn_link_text_correct_connection</source>
        <translation>Correct connection, try again</translation>
    </message>
</context>
<context>
    <name>DeviceLANSearchShow</name>
    <message>
        <source>btn_text_add_all</source>
        <translation>Add All</translation>
    </message>
    <message>
        <source>btn_text_search_again</source>
        <translation>Search Again</translation>
    </message>
    <message>
        <source>form_item_label_select_group</source>
        <translation>Select Group: </translation>
    </message>
    <message>
        <source>init_text_device</source>
        <translation>Device %1</translation>
    </message>
    <message>
        <source>text_found_devices</source>
        <translation>Found %1 devices</translation>
    </message>
    <message>
        <source>toast_select_the_correct_group</source>
        <translation>Please select the correct group</translation>
    </message>
    <message>
        <source>toast_group_name_empty</source>
        <translation>Group name cannot be empty</translation>
    </message>
    <message>
        <source>toast_group_name_exceed</source>
        <translation>The group name cannot exceed %1 characters</translation>
    </message>
    <message>
        <source>toast_added_successfully</source>
        <translation>Device added successfully (%1)</translation>
    </message>
    <message>
        <source>toast_added_failed</source>
        <translation>Failed to add device (%1)</translation>
    </message>
</context>
<context>
    <name>DeviceSharingDialog</name>
    <message>
        <source>title_share_device</source>
        <translation>Share Device</translation>
    </message>
    <message>
        <source>btn_share_device</source>
        <translation>Share</translation>
    </message>
    <message>
        <source>placeholder_enter_account</source>
        <translation>Please enter account</translation>
    </message>
    <message>
        <source>summary_device_supports_share</source>
        <translation>The device supports sharing to multiple accounts at the same time</translation>
    </message>
    <message>
        <source>res_text_no_account_information</source>
        <translation>No account information</translation>
    </message>
    <message>
        <source>toast_cannot_shared_myself</source>
        <translation>The device cannot be shared with myself</translation>
    </message>
    <message>
        <source>toast_duplicate_lookup</source>
        <translation>Duplicate lookup (%1)</translation>
    </message>
    <message>
        <source>toast_not_found_account</source>
        <translation>Account information for (%1) not found</translation>
    </message>
    <message>
        <source>text_looking_up_account</source>
        <translation>Looking up the account…</translation>
    </message>
    <message>
        <source>toast_look_up_no_answer</source>
        <translation>No answer from the cloud for account (%1): please try again</translation>
    </message>
</context>
<context>
    <name>GroupDetailedDialog</name>
    <message>
        <source>wrap_title_create_group</source>
        <translation>Create Group</translation>
    </message>
    <message>
        <source>wrap_title_edit_group</source>
        <translation>Edit Group</translation>
    </message>
    <message>
        <source>form_item_label_group_name</source>
        <translation>Group Name: </translation>
    </message>
    <message>
        <source>form_item_label_select_device</source>
        <translation>Select Device: </translation>
    </message>
    <message>
        <source>placeholder_enter_group_name</source>
        <translation>Please enter group name</translation>
    </message>
    <message>
        <source>wrap_title_all_equipment</source>
        <translation>All Equipment</translation>
    </message>
    <message>
        <source>placeholder_enter_name_or_id</source>
        <translation>device name or ID</translation>
    </message>
    <message>
        <source>btn_text_select_all_select_all</source>
        <translation>Select All</translation>
    </message>
    <message>
        <source>validate_toast_group_name_cannot_exceed</source>
        <translation>The group name cannot exceed %1 characters</translation>
    </message>
    <message>
        <source>validate_toast_group_name_already_exists</source>
        <translation>The group name already exists</translation>
    </message>
    <message>
        <source>validate_toast_failed_add_group_up</source>
        <translation>Failed to add group (up to %1 groups can be created)</translation>
    </message>
    <message>
        <source>validate_toast_failed_add_group</source>
        <translation>Failed to add group</translation>
    </message>
</context>
<context>
    <name>TranscodeWindow</name>
    <message>
        <source>form_item_label_storage_path</source>
        <translation>Storage Path: </translation>
    </message>
    <message>
        <source>btn_text_back_back</source>
        <translation>Back</translation>
    </message>
    <message>
        <source>btn_text_transcoded_file_transcoded_file</source>
        <translation>Transcoded File</translation>
    </message>
    <message>
        <source>btn_text_transcoding_progress_transcoding_progress</source>
        <translation>Transcoding Progress</translation>
    </message>
    <message>
        <source>btn_text_add_files_add_files</source>
        <translation>Add Files</translation>
    </message>
    <message>
        <source>btn_text_transcoding_transcoding</source>
        <translation>Transcoding</translation>
    </message>
    <message>
        <source>text_tip_transcode_folder_empty</source>
        <translation>Please choose a folder for the converted files</translation>
    </message>
    <message>
        <source>text_tip_transcode_folder_missing</source>
        <translation>The folder %1 does not exist</translation>
    </message>
    <message>
        <source>text_tip_transcode_folder_unwritable</source>
        <translation>Files cannot be saved in the folder %1</translation>
    </message>
    <message>
        <source>text_tip_transcode_already_converting</source>
        <translation>%1 file(s) are already being converted into this folder</translation>
    </message>
    <message>
        <source>text_tip_transcode_files_held_back</source>
        <translation>%1 item(s) skipped: not a readable file</translation>
    </message>
</context>
<context>
    <name>TranscodeMainWidget</name>
    <message>
        <source>btn_text_add_files_add_files</source>
        <translation>Add Files</translation>
    </message>
    <message>
        <source>text_add_dragging_files</source>
        <translation>Add files (support dragging files)</translation>
    </message>
</context>
<context>
    <name>TranscodeAddFileWidget</name>
    <message>
        <source>columns_title_preview</source>
        <translation>Preview</translation>
    </message>
    <message>
        <source>columns_title_file_information</source>
        <translation>File Information</translation>
    </message>
</context>
<context>
    <name>TranscodeFileItemWidget</name>
    <message>
        <source>form_item_label_file_name</source>
        <translation>File Name: </translation>
    </message>
    <message>
        <source>menu_item_delete</source>
        <translation>Delete</translation>
    </message>
</context>
<context>
    <name>TranscodeDetailsWidget</name>
    <message>
        <source>columns_title_preview</source>
        <translation>Preview</translation>
    </message>
    <message>
        <source>columns_title_file_information</source>
        <translation>File Information</translation>
    </message>
</context>
<context>
    <name>TranscodeDetailItemWidget</name>
    <message>
        <source>btn_text_stop_transcoding_stop_transcoding</source>
        <translation>Stop Transcoding</translation>
    </message>
    <message>
        <source>text_tip_video_trans_failed</source>
        <translation>Transcoding failed, please check the source file</translation>
    </message>
    <message>
        <source>text_tip_video_trans_no_answer</source>
        <translation>Transcoding stopped: nothing was heard of it for 2 minutes</translation>
    </message>
    <message>
        <source>text_tip_video_trans_folder_failed</source>
        <translation>Transcoding failed: the output folder could not be written</translation>
    </message>
</context>
<context>
    <name>MediaVideoDownloadManager</name>
    <message>
        <source>text_tip_download_device_offline</source>
        <translation>The device is offline</translation>
    </message>
    <message>
        <source>text_tip_download_refused</source>
        <translation>The device did not start the download</translation>
    </message>
    <message>
        <source>text_tip_download_write_failed</source>
        <translation>The recording could not be written to %1; the disk may be full</translation>
    </message>
    <message>
        <source>text_tip_download_no_answer</source>
        <translation>Nothing was heard of the download for 2 minutes; the network may be down</translation>
    </message>
    <message>
        <source>text_tip_download_device_left</source>
        <translation>The device is no longer in your account</translation>
    </message>
</context>
</TS>
