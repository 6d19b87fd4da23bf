/*
 * Gives each text key a compile-time name whose value is spelled like the name itself, then
 * gathers the names in kAll so that code can walk the whole set. A constant gets to the screen as
 * an argument: CreateLabel copies it into the Key of a UILocalization component, which then
 * follows the current language. The values are keys and not wording, so one constant serves all
 * languages. The definitions are inline constexpr, so many source files can include the header and
 * share them, and nothing here changes at run time.
 */
#pragma once
// The keys of the text tables (resources/Localization/*.csv), one constant per key, so a
// label cannot name a key that the tables do not have. Written by tools/make_text_tables.py
// together with the tables; the text table test checks that all three agree.

namespace vd::TextKeys {

// Table lookups compare characters, case included, so a slip in the quoted part still compiles and
// merely asks for a different key. Using == on two of these constants compares addresses and not
// text; wrap one side in a std::string_view to compare the spelling.
inline constexpr const char* menu_play = "menu_play";
// menu_garage, garage_title and car_garage are three independent keys, so rewording one table
// entry leaves the other two unchanged.
inline constexpr const char* menu_garage = "menu_garage";
inline constexpr const char* menu_settings = "menu_settings";
inline constexpr const char* menu_rate = "menu_rate";
inline constexpr const char* menu_quit = "menu_quit";
inline constexpr const char* menu_store = "menu_store";
inline constexpr const char* menu_gift = "menu_gift";
// menu_coins, level_coins and common_coins share a last word but not an entry. Choose by the
// prefix of the screen that shows the label, or a later rewording for one screen will show up on
// another.
inline constexpr const char* menu_coins = "menu_coins";
inline constexpr const char* menu_follow_us = "menu_follow_us";
inline constexpr const char* menu_videos = "menu_videos";
// Separate from panel_more_games, which has its own row even if both carry the same words in some
// language.
inline constexpr const char* menu_more_games = "menu_more_games";
// After this title the group runs in ten pairs: a mode's key, then the same key with _desc.
// Nothing in the code ties the halves together, so a new mode needs both constants and both kAll
// entries.
inline constexpr const char* modes_title = "modes_title";
inline constexpr const char* modes_free = "modes_free";
inline constexpr const char* modes_free_desc = "modes_free_desc";
inline constexpr const char* modes_career = "modes_career";
inline constexpr const char* modes_career_desc = "modes_career_desc";
inline constexpr const char* modes_parking = "modes_parking";
inline constexpr const char* modes_parking_desc = "modes_parking_desc";
inline constexpr const char* modes_lap = "modes_lap";
inline constexpr const char* modes_lap_desc = "modes_lap_desc";
inline constexpr const char* modes_ramp = "modes_ramp";
inline constexpr const char* modes_ramp_desc = "modes_ramp_desc";
inline constexpr const char* modes_checkpoint = "modes_checkpoint";
inline constexpr const char* modes_checkpoint_desc = "modes_checkpoint_desc";
// This pair belongs to the list of modes; the keys that begin with drift_ form a group of their
// own further down.
inline constexpr const char* modes_drift = "modes_drift";
inline constexpr const char* modes_drift_desc = "modes_drift_desc";
inline constexpr const char* modes_night = "modes_night";
inline constexpr const char* modes_night_desc = "modes_night_desc";
inline constexpr const char* modes_stunt = "modes_stunt";
inline constexpr const char* modes_stunt_desc = "modes_stunt_desc";
inline constexpr const char* modes_race = "modes_race";
inline constexpr const char* modes_race_desc = "modes_race_desc";
inline constexpr const char* garage_title = "garage_title";
inline constexpr const char* garage_color = "garage_color";
inline constexpr const char* garage_rims = "garage_rims";
inline constexpr const char* garage_neon = "garage_neon";
inline constexpr const char* garage_spoiler = "garage_spoiler";
inline constexpr const char* garage_decal = "garage_decal";
// This key is the beginning of the next one, so a plain text replace hits both: changing
// garage_detail to garage_trim would also turn garage_detail_on into garage_trim_on. Match whole
// words when renaming, here and for garage_plate with garage_plate_hint.
inline constexpr const char* garage_detail = "garage_detail";
inline constexpr const char* garage_detail_on = "garage_detail_on";
inline constexpr const char* garage_cover = "garage_cover";
inline constexpr const char* garage_exhaust = "garage_exhaust";
inline constexpr const char* garage_window_tint = "garage_window_tint";
inline constexpr const char* garage_suspension = "garage_suspension";
inline constexpr const char* garage_camber = "garage_camber";
inline constexpr const char* garage_plate = "garage_plate";
inline constexpr const char* garage_driver = "garage_driver";
inline constexpr const char* garage_front = "garage_front";
inline constexpr const char* garage_rear = "garage_rear";
inline constexpr const char* garage_stock = "garage_stock";
inline constexpr const char* garage_owned = "garage_owned";
inline constexpr const char* garage_plate_hint = "garage_plate_hint";
// The title and the question are two keys because each label holds a single Key; common_buy is a
// third one, apart from both.
inline constexpr const char* garage_buy_title = "garage_buy_title";
inline constexpr const char* garage_buy_question = "garage_buy_question";
// This group mixes names of settings with names of their choices, for example settings_render
// followed by settings_render_auto and settings_render_full. The keys carry no such structure
// themselves; only the prefix shows which belong together.
inline constexpr const char* settings_title = "settings_title";
inline constexpr const char* settings_steering = "settings_steering";
inline constexpr const char* settings_wheel_left = "settings_wheel_left";
inline constexpr const char* settings_wheel_right = "settings_wheel_right";
inline constexpr const char* settings_arrows = "settings_arrows";
inline constexpr const char* settings_tilt = "settings_tilt";
inline constexpr const char* settings_volume = "settings_volume";
// settings_language_current extends this name, so the two need whole-word matching in a search as
// well.
inline constexpr const char* settings_language = "settings_language";
inline constexpr const char* settings_language_current = "settings_language_current";
inline constexpr const char* settings_manual_gearbox = "settings_manual_gearbox";
inline constexpr const char* settings_fullscreen = "settings_fullscreen";
inline constexpr const char* settings_render = "settings_render";
inline constexpr const char* settings_render_auto = "settings_render_auto";
inline constexpr const char* settings_render_full = "settings_render_full";
inline constexpr const char* settings_parking_sensors = "settings_parking_sensors";
// Not interchangeable with garage_plate: each has its own table row and may be worded differently.
inline constexpr const char* settings_plate = "settings_plate";
inline constexpr const char* unlock_title = "unlock_title";
inline constexpr const char* unlock_map_locked = "unlock_map_locked";
inline constexpr const char* unlock_buy_hint = "unlock_buy_hint";
inline constexpr const char* unlock_video_hint = "unlock_video_hint";
// Unlike the two hints before it, this key has no _hint ending, so a search for that ending does
// not find the whole unlock_ group.
inline constexpr const char* unlock_for_this_run = "unlock_for_this_run";
// store_title is distinct from menu_store, and the three store_gift_ keys are distinct from
// menu_gift and ad_for_gift. A change to the gift wording may therefore touch five rows in each
// language.
inline constexpr const char* store_title = "store_title";
inline constexpr const char* store_hint = "store_hint";
inline constexpr const char* store_video_coins = "store_video_coins";
inline constexpr const char* store_gift_title = "store_gift_title";
inline constexpr const char* store_gift_text = "store_gift_text";
inline constexpr const char* store_gift_button = "store_gift_button";
inline constexpr const char* rate_title = "rate_title";
inline constexpr const char* rate_text = "rate_text";
inline constexpr const char* rate_now = "rate_now";
inline constexpr const char* rate_later = "rate_later";
// quit_yes and quit_no are answers of their own; the common_ group has ok and cancel but no yes or
// no.
inline constexpr const char* quit_title = "quit_title";
inline constexpr const char* quit_yes = "quit_yes";
inline constexpr const char* quit_no = "quit_no";
// CreateLoadingOverlay passes this key as the literal "loading_text" and not through the constant,
// so a rename has to be made in that call too; the compiler will not point to it.
inline constexpr const char* loading_text = "loading_text";
inline constexpr const char* loading_wait = "loading_wait";
// The first five select_ keys reuse mode names from the modes_ group, but in another order: here
// parking comes first and career second, there career precedes parking. Pair them by name and
// never by position.
inline constexpr const char* select_parking = "select_parking";
inline constexpr const char* select_career = "select_career";
inline constexpr const char* select_checkpoint = "select_checkpoint";
inline constexpr const char* select_lap = "select_lap";
inline constexpr const char* select_ramp = "select_ramp";
inline constexpr const char* select_level = "select_level";
inline constexpr const char* select_locked_hint = "select_locked_hint";
inline constexpr const char* level_parked = "level_parked";
inline constexpr const char* level_complete = "level_complete";
inline constexpr const char* level_coins = "level_coins";
inline constexpr const char* level_double_reward = "level_double_reward";
inline constexpr const char* level_next = "level_next";
// level_restart, level_levels and level_menu have near twins in car_restart, car_levels and
// car_main_menu. Note that the last pair differs in more than its prefix.
inline constexpr const char* level_restart = "level_restart";
inline constexpr const char* level_levels = "level_levels";
inline constexpr const char* level_menu = "level_menu";
inline constexpr const char* level_failed = "level_failed";
inline constexpr const char* level_crashed = "level_crashed";
// Table is a sorted std::map, in which level_time comes before level_time_up, while here
// level_time_up comes first. Walking a loaded table and walking kAll therefore give different
// orders, so compare them by key and not by index.
inline constexpr const char* level_time_up = "level_time_up";
inline constexpr const char* level_wrong_way = "level_wrong_way";
inline constexpr const char* level_red_light = "level_red_light";
// level_skip and level_skip_hint go by this prefix, while the matching advert key is
// ad_for_skip_level, with the words turned round.
inline constexpr const char* level_skip = "level_skip";
inline constexpr const char* level_skip_hint = "level_skip_hint";
inline constexpr const char* level_try_again = "level_try_again";
inline constexpr const char* level_time = "level_time";
inline constexpr const char* level_checkpoints = "level_checkpoints";
inline constexpr const char* level_collected = "level_collected";
inline constexpr const char* level_lap_done = "level_lap_done";
inline constexpr const char* level_off_track = "level_off_track";
inline constexpr const char* level_fell = "level_fell";
inline constexpr const char* level_stuck = "level_stuck";
inline constexpr const char* car_drive = "car_drive";
inline constexpr const char* car_reverse = "car_reverse";
inline constexpr const char* car_gas = "car_gas";
inline constexpr const char* car_brake = "car_brake";
inline constexpr const char* car_handbrake = "car_handbrake";
inline constexpr const char* car_abs = "car_abs";
// drift_tcs_off is a complete key of its own and is not built from this one, so rewording car_tcs
// does not carry over to it.
inline constexpr const char* car_tcs = "car_tcs";
inline constexpr const char* car_esp = "car_esp";
inline constexpr const char* car_horn = "car_horn";
inline constexpr const char* car_signal_left = "car_signal_left";
inline constexpr const char* car_signal_right = "car_signal_right";
inline constexpr const char* car_hazard = "car_hazard";
inline constexpr const char* car_wipers = "car_wipers";
inline constexpr const char* car_camera = "car_camera";
inline constexpr const char* car_reset = "car_reset";
inline constexpr const char* car_speed_unit = "car_speed_unit";
inline constexpr const char* car_sensor_front = "car_sensor_front";
inline constexpr const char* car_sensor_rear = "car_sensor_rear";
// car_pause and car_paused differ by one letter and have the same type, so the compiler accepts
// either in place of the other. Check the spelling when passing one to a label.
inline constexpr const char* car_pause = "car_pause";
inline constexpr const char* car_paused = "car_paused";
inline constexpr const char* car_resume = "car_resume";
inline constexpr const char* car_restart = "car_restart";
inline constexpr const char* car_garage = "car_garage";
inline constexpr const char* car_main_menu = "car_main_menu";
inline constexpr const char* car_levels = "car_levels";
inline constexpr const char* gear_title = "gear_title";
inline constexpr const char* gear_tutorial = "gear_tutorial";
inline constexpr const char* gear_shift_up = "gear_shift_up";
inline constexpr const char* gear_shift_down = "gear_shift_down";
inline constexpr const char* gear_ok = "gear_ok";
// These three keys stand apart from modes_drift and modes_drift_desc, so a search for modes_ does
// not reach them.
inline constexpr const char* drift_hint = "drift_hint";
inline constexpr const char* drift_tcs_off = "drift_tcs_off";
inline constexpr const char* drift_point = "drift_point";
inline constexpr const char* promo_title = "promo_title";
inline constexpr const char* promo_new_game = "promo_new_game";
// promo_play is separate from menu_play, so each can be worded to fit its own button.
inline constexpr const char* promo_play = "promo_play";
// A small group whose names share only the panel_ prefix; none of them is the title of a panel.
inline constexpr const char* panel_support_mail = "panel_support_mail";
inline constexpr const char* panel_more_games = "panel_more_games";
inline constexpr const char* panel_privacy_policy = "panel_privacy_policy";
inline constexpr const char* panel_account_cancel = "panel_account_cancel";
inline constexpr const char* ad_title = "ad_title";
inline constexpr const char* ad_rewarded = "ad_rewarded";
inline constexpr const char* ad_reward_in = "ad_reward_in";
inline constexpr const char* ad_collect = "ad_collect";
// Eight keys share the ad_for_ beginning, four of them ad_for_unlock_ with free, stunt, drift and
// night. Other names from the modes_ group, such as race or ramp, have no key of this kind, so do
// not build one by joining strings.
inline constexpr const char* ad_for_double_reward = "ad_for_double_reward";
inline constexpr const char* ad_for_skip_level = "ad_for_skip_level";
inline constexpr const char* ad_for_unlock_free = "ad_for_unlock_free";
inline constexpr const char* ad_for_unlock_stunt = "ad_for_unlock_stunt";
inline constexpr const char* ad_for_unlock_drift = "ad_for_unlock_drift";
inline constexpr const char* ad_for_unlock_night = "ad_for_unlock_night";
inline constexpr const char* ad_for_gift = "ad_for_gift";
inline constexpr const char* ad_for_coins = "ad_for_coins";
// Distinct from common_close, which has its own row.
inline constexpr const char* ad_close = "ad_close";
// Four separate messages about saving open the shared group. They are whole keys, not parts to be
// joined, so each condition needs its own row.
inline constexpr const char* common_save_failing = "common_save_failing";
inline constexpr const char* common_save_cannot_write = "common_save_cannot_write";
inline constexpr const char* common_save_other_copy = "common_save_other_copy";
inline constexpr const char* common_save_salvaged = "common_save_salvaged";
// PanelHead puts this key on the back button of each head it builds, so rewording it changes all
// those buttons at once. Their width is fixed at 260 units, which a longer word must fit.
inline constexpr const char* common_back = "common_back";
inline constexpr const char* common_close = "common_close";
inline constexpr const char* common_ok = "common_ok";
inline constexpr const char* common_cancel = "common_cancel";
// Kept as an ordinary pair of texts: choosing between on and off is up to the caller, which passes
// one key or the other.
inline constexpr const char* common_on = "common_on";
inline constexpr const char* common_off = "common_off";
inline constexpr const char* common_locked = "common_locked";
inline constexpr const char* common_free = "common_free";
inline constexpr const char* common_coins = "common_coins";
inline constexpr const char* common_not_enough_coins = "common_not_enough_coins";
inline constexpr const char* common_buy = "common_buy";
// common_select and common_selected are another pair one ending apart, and swapping them compiles
// without complaint.
inline constexpr const char* common_select = "common_select";
inline constexpr const char* common_selected = "common_selected";
inline constexpr const char* common_watch_video = "common_watch_video";
// A constant added after this one also needs an entry in kAll. Leaving the entry out still
// compiles, and code that walks kAll then skips the key; removing a constant but keeping its entry
// stops the build.
inline constexpr const char* common_no_internet = "common_no_internet";

// Every key above, in table order.
inline constexpr const char* kAll[] = {
    menu_play,
    menu_garage,
    menu_settings,
    menu_rate,
    menu_quit,
    menu_store,
    menu_gift,
    menu_coins,
    menu_follow_us,
    menu_videos,
    menu_more_games,
    modes_title,
    modes_free,
    modes_free_desc,
    modes_career,
    modes_career_desc,
    modes_parking,
    modes_parking_desc,
    modes_lap,
    modes_lap_desc,
    modes_ramp,
    modes_ramp_desc,
    modes_checkpoint,
    modes_checkpoint_desc,
    modes_drift,
    modes_drift_desc,
    modes_night,
    modes_night_desc,
    modes_stunt,
    modes_stunt_desc,
    modes_race,
    modes_race_desc,
    garage_title,
    garage_color,
    garage_rims,
    garage_neon,
    garage_spoiler,
    garage_decal,
    garage_detail,
    garage_detail_on,
    garage_cover,
    garage_exhaust,
    garage_window_tint,
    garage_suspension,
    garage_camber,
    garage_plate,
    garage_driver,
    garage_front,
    garage_rear,
    garage_stock,
    garage_owned,
    garage_plate_hint,
    garage_buy_title,
    garage_buy_question,
    settings_title,
    settings_steering,
    settings_wheel_left,
    settings_wheel_right,
    settings_arrows,
    settings_tilt,
    settings_volume,
    settings_language,
    settings_language_current,
    settings_manual_gearbox,
    settings_fullscreen,
    settings_render,
    settings_render_auto,
    settings_render_full,
    settings_parking_sensors,
    settings_plate,
    unlock_title,
    unlock_map_locked,
    unlock_buy_hint,
    unlock_video_hint,
    unlock_for_this_run,
    store_title,
    store_hint,
    store_video_coins,
    store_gift_title,
    store_gift_text,
    store_gift_button,
    rate_title,
    rate_text,
    rate_now,
    rate_later,
    quit_title,
    quit_yes,
    quit_no,
    loading_text,
    loading_wait,
    select_parking,
    select_career,
    select_checkpoint,
    select_lap,
    select_ramp,
    select_level,
    select_locked_hint,
    level_parked,
    level_complete,
    level_coins,
    level_double_reward,
    level_next,
    level_restart,
    level_levels,
    level_menu,
    level_failed,
    level_crashed,
    level_time_up,
    level_wrong_way,
    level_red_light,
    level_skip,
    level_skip_hint,
    level_try_again,
    level_time,
    level_checkpoints,
    level_collected,
    level_lap_done,
    level_off_track,
    level_fell,
    level_stuck,
    car_drive,
    car_reverse,
    car_gas,
    car_brake,
    car_handbrake,
    car_abs,
    car_tcs,
    car_esp,
    car_horn,
    car_signal_left,
    car_signal_right,
    car_hazard,
    car_wipers,
    car_camera,
    car_reset,
    car_speed_unit,
    car_sensor_front,
    car_sensor_rear,
    car_pause,
    car_paused,
    car_resume,
    car_restart,
    car_garage,
    car_main_menu,
    car_levels,
    gear_title,
    gear_tutorial,
    gear_shift_up,
    gear_shift_down,
    gear_ok,
    drift_hint,
    drift_tcs_off,
    drift_point,
    promo_title,
    promo_new_game,
    promo_play,
    panel_support_mail,
    panel_more_games,
    panel_privacy_policy,
    panel_account_cancel,
    ad_title,
    ad_rewarded,
    ad_reward_in,
    ad_collect,
    ad_for_double_reward,
    ad_for_skip_level,
    ad_for_unlock_free,
    ad_for_unlock_stunt,
    ad_for_unlock_drift,
    ad_for_unlock_night,
    ad_for_gift,
    ad_for_coins,
    ad_close,
    common_save_failing,
    common_save_cannot_write,
    common_save_other_copy,
    common_save_salvaged,
    common_back,
    common_close,
    common_ok,
    common_cancel,
    common_on,
    common_off,
    common_locked,
    common_free,
    common_coins,
    common_not_enough_coins,
    common_buy,
    common_select,
    common_selected,
    common_watch_video,
    common_no_internet,
};

}  // namespace vd::TextKeys
