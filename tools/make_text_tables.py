#!/usr/bin/env python3
"""Writes the two text tables and the header of their keys from the one list below.

  resources/Localization/English.csv
  resources/Localization/Turkish.csv
  src/localization/text_keys.h

Each row is (key, English text, Turkish text). Keys are lower_snake_case and start with the
prefix of their screen. "{0}", "{1}" are filled in by the game; a line break is written as the
two characters backslash and n. The tables quote a text that holds a comma or a double quote
and double its quotes, as CSVWriter::JoinRow does. Run from the repository root:
python3 tools/make_text_tables.py; with --check it writes nothing and fails when the files differ
from what it would write (ctest runs that check).
"""
import os
import sys

ROWS = [
    # Main menu
    ("menu_play", "Play", "Oyna"),
    ("menu_garage", "Garage", "Garaj"),
    ("menu_settings", "Settings", "Ayarlar"),
    ("menu_rate", "Rate us", "Puan ver"),
    ("menu_quit", "Quit", "Çıkış"),
    ("menu_store", "Store", "Mağaza"),
    ("menu_gift", "Free gift", "Ücretsiz hediye"),
    ("menu_coins", "Coins", "Altın"),
    ("menu_follow_us", "Follow us", "Bizi takip et"),
    ("menu_videos", "Our videos", "Videolarımız"),
    ("menu_more_games", "More games", "Diğer oyunlar"),

    # Mode selection
    ("modes_title", "Choose a mode", "Mod seç"),
    ("modes_free", "Free drive", "Serbest sürüş"),
    ("modes_free_desc", "Roam the city with no rules and no clock.",
     "Kural yok, süre yok: şehirde dilediğin gibi gez."),
    ("modes_career", "Career", "Kariyer"),
    ("modes_career_desc", "Reach the finish spot without crashing or running a red light.",
     "Kaza yapmadan, kırmızıda geçmeden bitiş noktasına ulaş."),
    ("modes_parking", "Parking", "Park"),
    ("modes_parking_desc", "Park in the marked spot before time runs out.",
     "Süre dolmadan aracı işaretli alana park et."),
    ("modes_lap", "Lap", "Tur"),
    ("modes_lap_desc", "Cross the finish line before the clock hits zero.",
     "Süre dolmadan bitiş çizgisini geç."),
    ("modes_ramp", "Ramp", "Rampa"),
    ("modes_ramp_desc", "Jump the ramps and land on the finish spot.",
     "Rampalardan atla, bitiş noktasına ulaş."),
    ("modes_checkpoint", "Checkpoint", "Kontrol noktası"),
    ("modes_checkpoint_desc", "Drive through every checkpoint before time is up.",
     "Süre dolmadan tüm kontrol noktalarından geç."),
    ("modes_drift", "Drift", "Drift"),
    ("modes_drift_desc", "Slide through the corners and rack up drift points.",
     "Virajlarda kay, drift puanlarını topla."),
    ("modes_night", "Night", "Gece"),
    ("modes_night_desc", "Cruise the city streets after dark.",
     "Karanlık çökünce şehrin sokaklarında dolaş."),
    ("modes_stunt", "Stunt", "Akrobasi"),
    ("modes_stunt_desc", "Fly off ramps and pull off wild stunts.",
     "Rampalardan uç, çılgın hareketler yap."),
    ("modes_race", "Race", "Yarış"),
    ("modes_race_desc", "Floor it on the race track.", "Yarış pistinde gazı kökle."),

    # Garage: the fourteen categories and their screens
    ("garage_title", "Garage", "Garaj"),
    ("garage_color", "Colour", "Renk"),
    ("garage_rims", "Rims", "Jantlar"),
    ("garage_neon", "Neon", "Neon"),
    ("garage_spoiler", "Spoiler", "Spoyler"),
    ("garage_decal", "Decals", "Çıkartmalar"),
    ("garage_detail", "Details", "Detaylar"),
    ("garage_detail_on", "Extra details", "Ek detaylar"),
    ("garage_cover", "Wrap", "Kaplama"),
    ("garage_exhaust", "Exhaust", "Egzoz"),
    ("garage_window_tint", "Window tint", "Cam filmi"),
    ("garage_suspension", "Suspension", "Süspansiyon"),
    ("garage_camber", "Camber", "Kamber"),
    ("garage_plate", "Plate", "Plaka"),
    ("garage_driver", "Driver", "Sürücü"),
    ("garage_front", "Front", "Ön"),
    ("garage_rear", "Rear", "Arka"),
    ("garage_stock", "Stock", "Standart"),
    ("garage_owned", "Owned", "Alındı"),
    ("garage_plate_hint", "Type your plate", "Plakanı yaz"),
    ("garage_buy_title", "Buy this part?", "Bu parça alınsın mı?"),
    ("garage_buy_question", "Buy this part for {0} coins?", "Bu parça {0} altına satın alınsın mı?"),

    # Settings
    ("settings_title", "Settings", "Ayarlar"),
    ("settings_steering", "Steering", "Direksiyon"),
    ("settings_wheel_left", "Wheel left", "Direksiyon solda"),
    ("settings_wheel_right", "Wheel right", "Direksiyon sağda"),
    ("settings_arrows", "Arrows", "Oklar"),
    ("settings_tilt", "Tilt", "Eğme"),
    ("settings_volume", "Volume", "Ses seviyesi"),
    ("settings_language", "Language", "Dil"),
    ("settings_language_current", "English", "Türkçe"),
    ("settings_manual_gearbox", "Manual gearbox", "Manuel vites"),
    ("settings_fullscreen", "Fullscreen", "Tam ekran"),
    ("settings_render", "3D view", "3B görüntü"),
    ("settings_render_auto", "Auto", "Otomatik"),
    ("settings_render_full", "Full resolution", "Tam çözünürlük"),
    ("settings_parking_sensors", "Parking sensors", "Park sensörleri"),
    ("settings_plate", "Number plate", "Plaka"),

    # Free-roam map unlocks
    ("unlock_title", "Unlock map", "Haritanın kilidini aç"),
    ("unlock_map_locked", "This map is locked", "Bu harita kilitli"),
    ("unlock_buy_hint", "Buy it once and it stays open for good.",
     "Bir kez satın al, hep açık kalsın."),
    ("unlock_video_hint", "Watch a video to open it until you quit the game.",
     "Video izle, oyundan çıkana kadar açık kalsın."),
    ("unlock_for_this_run", "Open for this run", "Bu seferlik aç"),

    # Coin store and gift
    ("store_title", "Coin store", "Altın mağazası"),
    ("store_hint", "Short of coins? Watch a video to earn more.",
     "Altının mı yetmiyor? Video izle, daha fazla kazan."),
    ("store_video_coins", "Get {0} coins", "{0} altın kazan"),
    ("store_gift_title", "Free gift", "Ücretsiz hediye"),
    ("store_gift_text", "Watch a short video and get {0} coins!",
     "Kısa bir video izle, {0} altın kazan!"),
    ("store_gift_button", "Get gift", "Hediyeyi al"),

    # Rate panel
    ("rate_title", "Enjoying the game?", "Oyunu beğendin mi?"),
    ("rate_text", "Give us five stars and help us make\\nmore games like this one!",
     "Bize beş yıldız ver, böyle daha çok\\noyun yapmamıza destek ol!"),
    ("rate_now", "Rate now", "Şimdi puan ver"),
    ("rate_later", "Later", "Sonra"),

    # Quit confirmation
    ("quit_title", "Quit the game?", "Oyundan çıkılsın mı?"),
    ("quit_yes", "Yes", "Evet"),
    ("quit_no", "No", "Hayır"),

    # Loading overlay
    ("loading_text", "Loading...", "Yükleniyor..."),
    ("loading_wait", "Please wait", "Lütfen bekle"),

    # Level selection screens
    ("select_parking", "Parking levels", "Park bölümleri"),
    ("select_career", "Career levels", "Kariyer bölümleri"),
    ("select_checkpoint", "Checkpoint levels", "Kontrol noktası bölümleri"),
    ("select_lap", "Lap levels", "Tur bölümleri"),
    ("select_ramp", "Ramp levels", "Rampa bölümleri"),
    ("select_level", "Level {0}", "Bölüm {0}"),
    ("select_locked_hint", "Finish the previous level to open this one.",
     "Bunu açmak için önceki bölümü bitir."),

    # Win and lose panels
    ("level_parked", "Parked!", "Park ettin!"),
    ("level_complete", "Level complete!", "Bölüm tamamlandı!"),
    ("level_coins", "Coins", "Altın"),
    ("level_double_reward", "Double reward", "Çift ödül"),
    ("level_next", "Next level", "Sonraki bölüm"),
    ("level_restart", "Restart", "Yeniden başla"),
    ("level_levels", "Levels", "Bölümler"),
    ("level_menu", "Menu", "Menü"),
    ("level_failed", "Level failed", "Bölüm başarısız"),
    ("level_crashed", "Crashed!", "Kaza yaptın!"),
    ("level_time_up", "Time is up!", "Süre doldu!"),
    ("level_wrong_way", "Wrong way!", "Yanlış yol!"),
    ("level_red_light", "Red light!", "Kırmızıda geçtin!"),
    ("level_skip", "Skip level", "Bölümü geç"),
    ("level_skip_hint", "Watch a video to skip this level.", "Bu bölümü geçmek için video izle."),
    ("level_try_again", "Try again", "Tekrar dene"),
    ("level_time", "Time", "Süre"),
    ("level_checkpoints", "Checkpoints", "Kontrol noktaları"),
    ("level_collected", "Collected {0}", "Toplanan: {0}"),

    # Lap and ramp results
    ("level_lap_done", "Lap complete!", "Tur tamamlandı!"),
    ("level_off_track", "Off the track!", "Pistten çıktın!"),
    ("level_fell", "Into the water!", "Suya düştün!"),
    ("level_stuck", "Stuck short of the finish!", "Bitişe varmadan takılıp kaldın!"),

    # In-car controls and the pause menu
    ("car_drive", "D", "D"),
    ("car_reverse", "R", "R"),
    ("car_gas", "Gas", "Gaz"),
    ("car_brake", "Brake", "Fren"),
    ("car_handbrake", "Handbrake", "El freni"),
    ("car_abs", "ABS", "ABS"),
    ("car_tcs", "TCS", "TCS"),
    ("car_esp", "ESP", "ESP"),
    ("car_horn", "Horn", "Korna"),
    ("car_signal_left", "Left signal", "Sol sinyal"),
    ("car_signal_right", "Right signal", "Sağ sinyal"),
    ("car_hazard", "Hazard lights", "Dörtlü"),
    ("car_wipers", "Wipers", "Silecek"),
    ("car_camera", "Camera", "Kamera"),
    ("car_reset", "Reset car", "Aracı doğrult"),
    ("car_speed_unit", "km/h", "km/sa"),
    ("car_sensor_front", "Front", "Ön"),
    ("car_sensor_rear", "Rear", "Arka"),
    ("car_pause", "Pause", "Duraklat"),
    ("car_paused", "Paused", "Duraklatıldı"),
    ("car_resume", "Resume", "Devam et"),
    ("car_restart", "Restart", "Yeniden başla"),
    ("car_garage", "Garage", "Garaj"),
    ("car_main_menu", "Main menu", "Ana menü"),
    ("car_levels", "Levels", "Bölümler"),

    # Manual gearbox hint panel
    ("gear_title", "Manual gearbox", "Manuel vites"),
    ("gear_tutorial",
     "Shift up and down with the gear lever.\\nIn N the car will not move: shift into 1 to drive off, or into R to reverse.",
     "Vites kolunu kullanarak vites yükselt ya da düşür.\\nN konumunda araç hareket etmez: yola çıkmak için 1'e, geri gitmek için R'ye tak."),
    ("gear_shift_up", "Shift up", "Vites yükselt"),
    ("gear_shift_down", "Shift down", "Vites düşür"),
    ("gear_ok", "Got it", "Anladım"),

    # Drift map
    ("drift_hint", "Slide through the corners to score drift points!",
     "Virajlarda kayarak drift puanı topla!"),
    ("drift_tcs_off", "Traction control is off on this map.", "Bu haritada çekiş kontrolü kapalı."),
    ("drift_point", "POINT: {0}", "PUAN: {0}"),

    # Cross-promotion panel
    ("promo_title", "You may also like", "Bunu da beğenebilirsin"),
    ("promo_new_game", "New game", "Yeni oyun"),
    ("promo_play", "Play now", "Hemen oyna"),

    # Host-configured panels
    ("panel_support_mail", "Support mail", "Destek e-postası"),
    ("panel_more_games", "More games", "Daha fazla oyun"),
    ("panel_privacy_policy", "Privacy policy", "Gizlilik politikası"),
    ("panel_account_cancel", "Delete account", "Hesabı sil"),

    # Advert stand-in on the desktop
    ("ad_title", "Advert", "Reklam"),
    ("ad_rewarded", "Rewarded video", "Ödüllü video"),
    ("ad_reward_in", "Reward in {0} s", "Ödül {0} sn sonra"),
    ("ad_collect", "Collect reward", "Ödülü al"),
    ("ad_for_double_reward", "Watch to double this level's coins",
     "Bu bölümün altınını ikiye katlamak için izle"),
    ("ad_for_skip_level", "Watch to skip this level", "Bu bölümü geçmek için izle"),
    ("ad_for_unlock_free", "Watch to open Free driving until you quit",
     "Serbest sürüşü oyundan çıkana dek açmak için izle"),
    ("ad_for_unlock_stunt", "Watch to open Stunt until you quit",
     "Akrobasiyi oyundan çıkana dek açmak için izle"),
    ("ad_for_unlock_drift", "Watch to open Drift until you quit",
     "Drifti oyundan çıkana dek açmak için izle"),
    ("ad_for_unlock_night", "Watch to open Night until you quit",
     "Geceyi oyundan çıkana dek açmak için izle"),
    ("ad_for_gift", "Watch for a free gift of coins", "Ücretsiz altın hediyesi için izle"),
    ("ad_for_coins", "Watch for coins", "Altın kazanmak için izle"),
    ("ad_close", "Close", "Kapat"),

    # Shared by several screens
    ("common_save_failing", "Progress cannot be saved right now (the disk is full or refuses writes); it is kept until it can be",
     "İlerleme şu an kaydedilemiyor (disk dolu ya da yazmayı reddediyor); kaydedilebilene kadar tutuluyor"),
    ("common_save_cannot_write", "The save file cannot be written: progress made now is not saved",
     "Kayıt dosyasına yazılamıyor: şimdi yapılan ilerleme kaydedilmiyor"),
    ("common_save_other_copy", "Another copy of the game is using this save: progress made here is not saved",
     "Oyunun başka bir kopyası bu kaydı kullanıyor: burada yapılan ilerleme kaydedilmiyor"),
    ("common_save_salvaged", "The save file was damaged: {0} settings could be recovered",
     "Kayıt dosyası hasar görmüştü: {0} ayar kurtarılabildi"),
    ("common_back", "Back", "Geri"),
    ("common_close", "Close", "Kapat"),
    ("common_ok", "OK", "Tamam"),
    ("common_cancel", "Cancel", "İptal"),
    ("common_on", "On", "Açık"),
    ("common_off", "Off", "Kapalı"),
    ("common_locked", "Locked", "Kilitli"),
    ("common_free", "Free", "Ücretsiz"),
    ("common_coins", "{0} coins", "{0} altın"),
    ("common_not_enough_coins", "Not enough coins", "Yetersiz altın"),
    ("common_buy", "Buy", "Satın al"),
    ("common_select", "Select", "Seç"),
    ("common_selected", "Selected", "Seçili"),
    ("common_watch_video", "Watch video", "Video izle"),
    ("common_no_internet", "No internet connection", "İnternet bağlantısı yok"),
]


def join_row(cells):
    out = []
    for cell in cells:
        if '"' in cell or "," in cell:
            out.append('"' + cell.replace('"', '""') + '"')
        else:
            out.append(cell)
    return ",".join(out)


def table_text(column):
    lines = [join_row(["Key", "Text"])]
    lines += [join_row([row[0], row[column]]) for row in ROWS]
    return "\n".join(lines) + "\n"


def header_text():
    lines = [
        "#pragma once",
        "// The keys of the text tables (resources/Localization/*.csv), one constant per key, so a",
        "// label cannot name a key that the tables do not have. Written by tools/make_text_tables.py",
        "// together with the tables; the text table test checks that all three agree.",
        "",
        "namespace vd::TextKeys {",
        "",
    ]
    for key, _, _ in ROWS:
        lines.append(f'inline constexpr const char* {key} = "{key}";')
    lines += ["", "// Every key above, in table order.", "inline constexpr const char* kAll[] = {"]
    for key, _, _ in ROWS:
        lines.append(f"    {key},")
    lines += ["};", "", "}  // namespace vd::TextKeys", ""]
    return "\n".join(lines)


def outputs():
    return {
        os.path.join("resources", "Localization", "English.csv"): table_text(1),
        os.path.join("resources", "Localization", "Turkish.csv"): table_text(2),
        os.path.join("src", "localization", "text_keys.h"): header_text(),
    }


def main():
    keys = [r[0] for r in ROWS]
    if len(keys) != len(set(keys)):
        raise SystemExit("a key is listed twice")
    if sys.argv[1:] == ["--check"]:
        # The tables are written from the list above and from nowhere else: a text added to a
        # table by hand would be lost the next time they are written.
        stale = []
        for path, text in outputs().items():
            try:
                with open(path, encoding="utf-8", newline="") as f:
                    same = f.read() == text
            except OSError:
                same = False
            if not same:
                stale.append(path)
        for path in stale:
            print(f"{path} differs from tools/make_text_tables.py: add the text to the list there and run it")
        sys.exit(1 if stale else 0)
    if sys.argv[1:]:
        raise SystemExit("usage: make_text_tables.py [--check]")
    for path, text in outputs().items():
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w", encoding="utf-8", newline="\n") as f:
            f.write(text)


if __name__ == "__main__":
    main()
