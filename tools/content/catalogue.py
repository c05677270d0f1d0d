"""Every file name the game loads: the numbered schemes over their full ranges and the fixed names."""

LEVELS = range(1, 14)
OBJECTS = range(1, 13)
GAMES = range(1, 6)
LANGUAGE = 1


def pictures():
    names = [f"Level_{n}.png" for n in LEVELS] + [f"Level_BG_{n}.jpg" for n in LEVELS]
    names += [f"Level_{n}_Obj_{o}.png" for n in LEVELS for o in OBJECTS]
    names += [f"Splash_Run_{i}.png" for i in range(1, 12)] + [f"Splash_Hello_{i}.png" for i in range(1, 10)]
    names += [f"SubLevel_{g}.png" for g in GAMES]
    names += ["ParticleStar.png", "ParticleStar1.png", "SplashBG.jpg", "Level_BG.jpg", "Button_Settings.png", "LS_Plane.png"]
    names += [f"LS_Plane_Hello_{i}.png" for i in range(0, 5)] + [f"LS_Plane_Fan_{i}.png" for i in range(1, 4)]
    names += [f"LevelRope_{i}.png" for i in range(1, 6)]
    names += ["SubLevel_Popup.png", "Button_Close.png", "ParentalControl.png", "ParentalControlBtn.png", "SettingPopup.png",
              "MusicON.png", "MusicOFF.png", "Button_Microphone.png", "Button_Home.png", "Button_Hint.png", "Button_RePlay.png", "Button_Next.png",
              "FlashCard_1.png", "FlashCard_2.png", "FlashCardPlace.png", "FlashCardCut_1.png", "FlashCardCut_2.png"]
    return names


def voices():
    names = [f"Lang_{LANGUAGE}_Level_{n}_{o}.mp3" for n in LEVELS for o in OBJECTS]
    names += [f"Lang_{LANGUAGE}_Level_{g}_Intro.mp3" for g in GAMES]
    names += [f"Lang_{LANGUAGE}_LevelName_{n}.mp3" for n in LEVELS]
    names += [f"Lang_{LANGUAGE}_SplashVocal.mp3"] + [f"Animation_Hello_{i}.mp3" for i in range(1, 4)]
    return names


def sounds():
    return ["Sparkle_1.mp3", "Sparkle_2.mp3", "TapItem.mp3", "TapButton.mp3", "ViewDone.mp3", "SplashMusic.mp3",
            "GameMusic.mp3", "PopupOpen.mp3", "PopupClose.mp3", "WrongPut.mp3", "EntryExit.mp3"]


def fonts():
    return ["SplashFont.ttf", "NumberFont.ttf"]


def lists():
    """Text files the game reads beside the pictures."""
    return ["picture-scales.txt"]


def everything():
    return sorted(set(pictures() + voices() + sounds() + fonts() + lists()))
