// The recording screen: pages of word tiles, the recording buttons and what each does with the kept takes.

#include "screens/RecordingScreen.h"

#include <algorithm>

#include "engine/audio.h"
#include "engine/capture.h"
#include "engine/director.h"
#include "engine/file_exchange.h"
#include "engine/take_preparation.h"
#include "shell/asset_names.h"
#include "shell/scene_factory.h"
#include "shell/scene_helpers.h"
#include "shell/scene_routes.h"
#include "shell/screen_layout.h"
#include "shell/settings.h"
#include "shell/voice_takes.h"
#include "shell/voice_transfer.h"

namespace {

using recordinglayout::Button;

// Lets a grown-up page through words, record one, and keep, hear or remove the take. A touch goes
// from onTouchBegan() to pressButton() or choose(), which change the page, the chosen word, the
// unsaved take in pending_ or the stored takes; refresh() then redraws tiles and buttons from that
// state. update() brings in what happens outside touches: a lost stored change, a microphone that
// stopped, a picked file. pending_ belongs to the chosen word, so choosing another drops it, and a
// recording has to be stopped before prepareTake() can make it a pending take.
constexpr const char* kFont = "SplashFont.ttf";
constexpr float kButtonFontSize = 30.0F;
constexpr float kTileFontSize = 22.0F;
constexpr float kStateFontSize = 16.0F;
constexpr float kTitleFontSize = 34.0F;
constexpr float kMessageFontSize = 22.0F;
/// A press on Record held at least this long records only while held; a shorter one is a tap that starts it.
constexpr double kHoldSeconds = 0.5;
/// An object's picture on its tile: its side and its centre's height, as fractions of the tile's height; the
/// name and the state lines below it.
constexpr float kPictureSide = 0.45F;
constexpr float kPictureHeight = 0.72F;
// The name line is kNameLines high and so covers 0.25 to 0.47 of the tile, just below the picture,
// whose lower edge is at 0.495. Moving or enlarging one means checking the other.
constexpr float kNameHeight = 0.36F;
constexpr float kStateHeight = 0.12F;
/// Height of an object's name line as a fraction of the tile, and the room kept clear at the tile's sides.
constexpr float kNameLines = 0.22F;
// This is the total for both sides: centred text keeps 6 units clear at each edge. Button texts
// use it too, for height as well as width.
constexpr float kTileMargin = 12.0F;

constexpr engine::Rgba kBackdrop{34, 48, 74, 255};
constexpr engine::Rgb kButtonColour{70, 110, 170};
// Also marks the Remove all button while it waits for its second press.
constexpr engine::Rgb kRecordingColour{200, 60, 60};
constexpr engine::Rgb kTileColour{90, 96, 118};
constexpr engine::Rgb kKeptColour{60, 140, 90};
constexpr engine::Rgb kChosenColour{230, 170, 60};
constexpr engine::Rgba kText{255, 255, 255, 255};

// Gives the texts the buttons start with. refresh() replaces those of Record, Switch and RemoveAll
// as their state changes, so a new wording for these has to be made there too.
const char* buttonText(Button b) {
    switch (b) {
        case Button::Back:
            return "Back";
        case Button::Previous:
            return "<";
        case Button::Next:
            return ">";
        case Button::Record:
            return "Record";
        case Button::Hear:
            return "Hear";
        case Button::Keep:
            return "Keep";
        case Button::Remove:
            return "Remove";
        case Button::Switch:
            return "Our voices";
        case Button::RemoveAll:
            return "Remove all";
        case Button::Export:
            return "Export";
        case Button::Import:
            return "Import";
        case Button::kButtonCount:
            break;
    }
    return "";
}

engine::Label* addLabel(engine::Node& parent, const std::string& text, float size, engine::Vec2 centre) {
    engine::Ref<engine::Label> label = engine::Label::create(text, kFont, size, {}, engine::TextAlign::Center);
    // With the anchor in the middle, the position is the text's centre, and a longer text grows
    // equally to both sides. Child order 2 puts it above the boxes, which addBox() adds at 1.
    label->setAnchorPoint({0.5F, 0.5F});
    label->setPosition(centre);
    label->setTextColor(kText);
    parent.addChild(label, 2);
    // The parent's reference keeps it alive past the local one (the analyser cannot see the count).
    return label.get();  // NOLINT(clang-analyzer-cplusplus.NewDelete)
}

/// A coloured box at `rect` in `parent`. Non-owning result.
engine::Node* addBox(engine::Node& parent, const engine::Rect& rect, engine::Rgb colour) {
    // The layer starts as opaque white because an Rgb colour carries no alpha; setColor() then
    // gives the colour, and refresh() calls it again on the returned node.
    engine::Ref<engine::ColorLayer> box = engine::ColorLayer::create(kText, rect.size.width, rect.size.height);
    box->setPosition(rect.origin);
    box->setColor(colour);
    parent.addChild(box, 1);
    return box.get();  // NOLINT(clang-analyzer-cplusplus.NewDelete): the parent holds it
}

/// Shows `text` on `label` within `width` x `height`: a text too wide for one line is broken at the space
/// nearest its middle, then the label is shrunk if it still does not fit.
void setFitted(engine::Label& label, const std::string& text, float width, float height) {
    // Labels are reused for one text after another, so the scale left by an earlier long text has
    // to go first; for an empty text nothing further down would set it.
    label.setScale(1.0F);
    label.setString(text);
    if (label.contentSize().width > width) {
        // "Remove all" has 10 characters, so the middle is 5: there is no space at or before it
        // and the next is at 6, which gives "Remove" over "all". With spaces on both sides the
        // nearer one wins, and the earlier one on a tie.
        const std::size_t middle = text.size() / 2;
        const std::size_t before = text.rfind(' ', middle);
        const std::size_t after = text.find(' ', middle);
        std::size_t at = after;
        if (before != std::string::npos && (after == std::string::npos || middle - before <= after - middle)) {
            at = before;
        }
        // A text without a space stays on one line and is only shrunk.
        if (at != std::string::npos) {
            std::string broken = text;
            broken[at] = '\n';
            label.setString(broken);
        }
    }
    const engine::Size size = label.contentSize();
    // An empty text can measure zero, which must not become a divisor.
    if (size.width > 0.0F && size.height > 0.0F) {
        // The 1 in the list keeps small texts from being enlarged. A text of 300 x 40 in a space
        // of 200 x 60 gets the smallest of 1, 0.67 and 1.5, so it is drawn at two thirds.
        label.setScale(std::min({1.0F, width / size.width, height / size.height}));
    }
}

engine::Vec2 centreOf(const engine::Rect& r) {
    return {r.midX(), r.minY() + r.size.height * 0.5F};
}

}  // namespace

engine::Ref<engine::Scene> RecordingScreen::createScene() {
    return createSceneWith<RecordingScreen>();
}

RecordingScreen::~RecordingScreen() {
    // The capture device is reached through a global call and outlives this layer, so a screen
    // destroyed without leave() must still end its recording.
    if (engine::capture().recording()) {
        (void)engine::capture().stop();
    }
}

bool RecordingScreen::init() {
    if (!engine::Layer::init()) {
        return false;
    }
    // The orientation is read once; boxes and labels keep these places for the life of the screen.
    layout_ = recordinglayout::layoutFor(screenlayout::isLandscape());
    // pageWords_ points into this vector, so it must not be changed after this without running
    // showPage() again.
    words_ = voiceWords(whichLanguage);
    engine::Ref<engine::ColorLayer> backdrop = engine::ColorLayer::create(kBackdrop);
    backdrop->setScale(3.0F);
    backdrop->setFillsVisibleArea(true);  // covers the bands a phone's scaling or a turned window leaves
    addChild(backdrop, 0);
    for (int b = 0; b < recordinglayout::kButtonCount; ++b) {
        const engine::Rect& r = layout_.buttons.at(static_cast<std::size_t>(b));
        buttons_.at(static_cast<std::size_t>(b)) = addBox(*this, r, kButtonColour);
        buttonLabels_.at(static_cast<std::size_t>(b)) = addLabel(*this, "", kButtonFontSize, centreOf(r));
        // The label has to be stored in buttonLabels_ first, since setButtonText() looks it up
        // there and fits the text to the button's rectangle.
        setButtonText(static_cast<Button>(b), buttonText(static_cast<Button>(b)));
    }
    for (int t = 0; t < recordinglayout::kTilesPerPage; ++t) {
        const engine::Rect& r = layout_.tiles.at(static_cast<std::size_t>(t));
        tiles_.at(static_cast<std::size_t>(t)) = addBox(*this, r, kTileColour);
        tileNames_.at(static_cast<std::size_t>(t)) =
            addLabel(*this, "", kTileFontSize, {r.midX(), r.minY() + r.size.height * kNameHeight});
        tileStates_.at(static_cast<std::size_t>(t)) =
            addLabel(*this, "", kStateFontSize, {r.midX(), r.minY() + r.size.height * kStateHeight});
    }
    title_ = addLabel(*this, "", kTitleFontSize, layout_.title);
    count_ = addLabel(*this, "", kButtonFontSize, layout_.count);
    message_ = addLabel(*this, "", kMessageFontSize, layout_.message);
    screenlayout::applyPhoneScale(*this);

    touchListener_ = engine::TouchListener::create();
    touchListener_->swallowTouches = true;
    touchListener_->onBegan = [this](const engine::Touch& t) { return onTouchBegan(t); };
    touchListener_->onEnded = [this](const engine::Touch& t) { onTouchEnded(t); };
    // A touch the system cancels counts as a release, so a held recording ends then as well.
    touchListener_->onCancelled = touchListener_->onEnded;
    keyListener_ = engine::KeyListener::create();
    keyListener_->onReleased = [this](engine::KeyCode key) { onKeyReleased(key); };
    engine::EventDispatcher& events = engine::Director::instance().events();
    events.addListener(touchListener_, this);
    events.addListener(keyListener_, this);
    // Has to follow the creation of all labels: showPage() writes the title and tiles and, through
    // choose() and refresh(), the count and button texts.
    showPage(0);
    scheduleUpdate();
    return true;
}

void RecordingScreen::update(float dt) {
    engine::Layer::update(dt);
    // The page keeps takes in the browser's storage after they were written; a refused copy comes back later.
    if (std::string lost = voiceTakes().takeLostChange(); !lost.empty()) {
        pending_.reset();
        say(lost);
        refresh();
    }
    // A microphone asked for as the recording began can be refused, or go away, while it runs.
    if (listening_ && !engine::capture().recording()) {
        const std::string why = engine::capture().trouble();
        (void)engine::capture().stop();
        // Clearing the flag makes this report appear once instead of on each following frame. The
        // sound captured so far is dropped.
        listening_ = false;
        recordingTouch_ = -1;
        engine::audio().resumeMusic();
        say(why.empty() ? engine::noMicrophoneSentence() : why);
        refresh();
    }
    // This is where a file asked for by importAll() arrives, some frames after the button was
    // pressed. It can also carry an error, which is then shown instead of an import result.
    if (std::optional<engine::StoredFile> file = engine::fileExchange().picked()) {
        pending_.reset();
        say(file->ok() ? importBundle(voiceTakes(), file->bytes).sentence : file->error);
        refresh();
    }
}

void RecordingScreen::showPage(int page) {
    // Wraps round at both ends. Adding kPageCount is needed because % keeps the sign in C++: page
    // -1 gives -1, then kPageCount - 1, the last page.
    page_ = (page % kPageCount + kPageCount) % kPageCount;
    pageWords_.clear();
    for (const VoiceWord& w : words_) {
        // Levels count from 1 and pages from 0, so level 3 is on page 2. Words of level 0 belong
        // to no level and go on the last page.
        const bool onLevelPage = w.level == page_ + 1;
        const bool onLastPage = page_ == kPageCount - 1 && w.level == 0;
        if (onLevelPage || onLastPage) {
            pageWords_.push_back(&w);
        }
    }
    // Pictures are made anew for each page, unlike the tiles and labels. The pointers do not own
    // them, so each is cleared once its node is removed, or the next page change would use a dead
    // one.
    for (engine::Node*& picture : tilePictures_) {
        if (picture != nullptr) {
            picture->removeFromParent();
            picture = nullptr;
        }
    }
    // Tiles beyond the page's words are hidden, not removed: a page of six words hides seven of
    // the thirteen. The touch loop also stops at pageWords_.size(), so hidden tiles cannot be
    // chosen.
    for (std::size_t t = 0; t < tiles_.size(); ++t) {
        const bool used = t < pageWords_.size();
        tiles_.at(t)->setVisible(used);
        tileNames_.at(t)->setVisible(used);
        tileStates_.at(t)->setVisible(used);
        if (!used) {
            continue;
        }
        const VoiceWord& w = *pageWords_.at(t);
        const engine::Rect& r = layout_.tiles.at(t);
        // Words without a picture (level names, instructions, the title) are written across the whole tile.
        const bool hasPicture = w.kind == VoiceWord::Kind::Object;
        // On a tile 120 high, a name under a picture gets 26.4 units and a text without one gets
        // 91.2, which leaves the state line's strip at the bottom free.
        const float textHeight = r.size.height * (hasPicture ? kNameLines : 1.0F - 2.0F * kStateHeight);
        setFitted(*tileNames_.at(t), w.shown, r.size.width - kTileMargin, textHeight);
        tileNames_.at(t)->setPosition({r.midX(), r.minY() + r.size.height * (hasPicture ? kNameHeight : 0.55F)});
        if (hasPicture) {
            engine::Sprite* picture =
                createSprite(this, assetname::objectPicture(w.level, w.number),
                             {r.midX(), r.minY() + r.size.height * kPictureHeight}, 2, 1.0F, 1.0F);
            const engine::Size size = picture->contentSize();
            // The longer side decides, so that the whole picture fits: 200 x 100 on a tile 120
            // high is scaled by 0.27 to 54 x 27. The 1 prevents a division by zero for an empty
            // picture.
            const float side = std::max({size.width, size.height, 1.0F});
            picture->setScale(r.size.height * kPictureSide / side);
            tilePictures_.at(t) = picture;
        }
    }
    if (page_ < levels::kLevelCount) {
        // Takes the page's last word as the level's name, so words_ must list that name after the
        // level's objects.
        title_->setString("Level " + std::to_string(page_ + 1) + ": " + pageWords_.back()->shown);
    } else {
        title_->setString("Instructions and title");
    }
    choose(0);
}

void RecordingScreen::choose(int index) {
    // Stopping here only ends the capture and lets the music go on. The take it leaves in pending_
    // is for the word being left and is dropped below, so that Keep cannot store it under the new
    // word.
    if (recording()) {
        stopRecording();
    }
    // The page must have at least one word, since clamp needs an upper bound no lower than 0.
    chosen_ = std::clamp(index, 0, static_cast<int>(pageWords_.size()) - 1);
    pending_.reset();
    refresh();
}

bool RecordingScreen::recording() const {
    return engine::capture().recording();
}

void RecordingScreen::refresh() {
    VoiceTakes& takes = voiceTakes();
    for (std::size_t t = 0; t < pageWords_.size(); ++t) {
        const bool kept = takes.has(*pageWords_.at(t));
        const bool isChosen = static_cast<int>(t) == chosen_;
        // The chosen colour hides the kept one, so for the chosen tile only the state line tells
        // whether a take is stored.
        tiles_.at(t)->setColor(isChosen ? kChosenColour : (kept ? kKeptColour : kTileColour));
        std::string state = kept ? "recorded" : "";
        // An unsaved take is named in preference to "recorded", even if an older one is stored,
        // because Hear plays the unsaved one.
        if (isChosen && pending_) {
            state = "new, not kept yet";
        }
        tileStates_.at(t)->setString(state);
    }
    count_->setString(std::to_string(takes.count()) + " of " + std::to_string(kRecordableWordCount));
    setButtonText(Button::Switch, takes.ourVoices() ? "Our voices" : "Game's voices");
    setButtonText(Button::Record, recording() ? "Stop" : "Record");
    buttons_.at(Button::Record)->setColor(recording() ? kRecordingColour : kButtonColour);
    setButtonText(Button::RemoveAll, confirmingRemoveAll_ ? "Yes, all" : "Remove all");
    buttons_.at(Button::RemoveAll)->setColor(confirmingRemoveAll_ ? kRecordingColour : kButtonColour);
}

void RecordingScreen::setButtonText(recordinglayout::Button b, const std::string& text) {
    const engine::Rect& r = layout_.buttons.at(b);
    setFitted(*buttonLabels_.at(b), text, r.size.width - kTileMargin, r.size.height - kTileMargin);
}

void RecordingScreen::say(const std::string& sentence) {
    said_ = sentence;
    setFitted(*message_, sentence, layout_.messageWidth, layout_.messageHeight);
}

bool RecordingScreen::onTouchBegan(const engine::Touch& touch) {
    // While the scene is being replaced, touches are still claimed but do nothing.
    if (leaving_) {
        return true;
    }
    // The boxes are children of this layer, so their bounds are in its coordinates; converting the
    // touch also allows for a scale on the layer.
    const engine::Vec2 p = convertToNodeSpace(touch.location);
    // Must be set before pressButton(), as startOrStopRecording() copies it to tie the recording
    // to this finger.
    touchNow_ = touch.id;
    for (int b = 0; b < recordinglayout::kButtonCount; ++b) {
        if (buttons_.at(static_cast<std::size_t>(b))->boundingBox().containsPoint(p)) {
            pressButton(static_cast<Button>(b));
            return true;
        }
    }
    for (std::size_t t = 0; t < pageWords_.size(); ++t) {
        if (tiles_.at(t)->boundingBox().containsPoint(p)) {
            confirmingRemoveAll_ = false;
            TapItem();
            choose(static_cast<int>(t));
            // Comes after choose(), which may stop a recording and put its own sentence on the
            // line.
            say("Chosen: " + chosen().shown);
            return true;
        }
    }
    return true;
}

void RecordingScreen::onTouchEnded(const engine::Touch& touch) {
    // A held Record press records only while held.
    if (recording() && touch.id == recordingTouch_ &&
        engine::Director::instance().time() - recordingStarted_ >= kHoldSeconds) {
        stopRecording();
    }
}

void RecordingScreen::onKeyReleased(engine::KeyCode key) {
    if (key == engine::KeyCode::Back) {
        leave();
    }
}

void RecordingScreen::pressButton(Button b) {
    // Another button, like a tap on a word tile, withdraws the confirmation, so the two presses
    // that remove everything must have neither between them.
    if (b != Button::RemoveAll) {
        confirmingRemoveAll_ = false;
    }
    TapButton();
    switch (b) {
        case Button::Back:
            leave();
            return;
        case Button::Previous:
            showPage(page_ - 1);
            // Clears the line after the page change, since leaving a page during a recording makes
            // stopRecording() write a sentence there.
            say("");
            return;
        case Button::Next:
            showPage(page_ + 1);
            say("");
            return;
        case Button::Record:
            startOrStopRecording();
            return;
        case Button::Hear:
            hearBack();
            return;
        case Button::Keep:
            keepTake();
            return;
        case Button::Remove:
            removeTake();
            return;
        case Button::Switch:
            switchVoices();
            return;
        case Button::RemoveAll:
            removeAll();
            return;
        case Button::Export:
            exportAll();
            return;
        case Button::Import:
            importAll();
            return;
        case Button::kButtonCount:
            return;
    }
}

void RecordingScreen::exportAll() {
    engine::FileExchange& exchange = engine::fileExchange();
    // Without a way to hand files over, the takes go straight to the export folder; otherwise they
    // are packed into one file and offered.
    if (!exchange.available()) {
        engine::FileStore folder(exportFolder());
        say(exportTakes(voiceTakes(), folder).sentence);
        return;
    }
    TransferOutcome out;
    const std::vector<std::uint8_t> bundle = exportBundle(voiceTakes(), out);
    // Stops before an empty bundle is offered as a file.
    if (out.moved == 0) {
        say("There are no recordings to export yet.");
        return;
    }
    const std::string why = exchange.offer(kBundleName, bundle);
    say(why.empty() ? out.sentence : why);
}

void RecordingScreen::importAll() {
    pending_.reset();
    engine::FileExchange& exchange = engine::fileExchange();
    if (!exchange.available()) {
        say(importTakes(voiceTakes(), engine::FileStore(exportFolder())).sentence);
        refresh();
        return;
    }
    // No file comes back from this call; update() polls picked() and does the import when there is
    // one. The folder route above finishes at once.
    exchange.pick(".zip,application/zip", kMaxBundleBytes);
    say(std::string("Choose the file of recordings, \"") + kBundleName + "\" or one like it.");
}

void RecordingScreen::startOrStopRecording() {
    if (recording()) {
        stopRecording();
        return;
    }
    pending_.reset();
    // start() answers with a sentence if it failed and with an empty string if it worked. The
    // state below is set only on success, so update() does not take a failed start for a lost
    // microphone.
    if (const std::string why = engine::capture().start(); !why.empty()) {
        say(why);
        refresh();
        return;
    }
    recordingStarted_ = engine::Director::instance().time();
    recordingTouch_ = touchNow_;
    listening_ = true;
    // The game's music would be heard in the take: it waits, at the point it reached, until the recording ends.
    engine::audio().pauseMusic();
    say("Recording \"" + chosen().shown + "\". Tap Stop, or let go, when done.");
    refresh();
}

void RecordingScreen::stopRecording() {
    // The capture ends before the music resumes, so the music does not get into the take. Reached
    // from the Stop press, from the release of a held press and from choose().
    const engine::MonoSound raw = engine::capture().stop();
    engine::audio().resumeMusic();
    recordingTouch_ = -1;
    listening_ = false;
    engine::PreparedTake prepared = engine::prepareTake(raw);
    // After a refused take pending_ is still empty, because starting the recording cleared it;
    // Hear then falls back to the stored take or the game's voice.
    if (!prepared.ok()) {
        say(prepared.sentence);
    } else {
        pending_ = std::move(prepared.sound);
        say("Tap Hear to listen, Keep to keep it, or Record to try again.");
    }
    refresh();
}

void RecordingScreen::hearBack() {
    const VoiceWord& w = chosen();
    // Plays the newest sound there is for the word: the unsaved take, else the stored one, else
    // the game's own effect.
    if (pending_) {
        (void)engine::audio().playTake(w.voice, *pending_);
    } else if (auto kept = voiceTakes().storedTake(w)) {
        (void)engine::audio().playTake(w.voice, *kept);
    } else {
        (void)engine::audio().playEffect(w.voice, false, 1.0F, 0.0F, 1.0F);
    }
}

void RecordingScreen::keepTake() {
    if (!pending_) {
        say("Record the word first.");
        return;
    }
    const TakeOutcome outcome = voiceTakes().keepPrepared(chosen(), *pending_);
    if (outcome.done) {
        pending_.reset();
        say("Kept. The game now says \"" + chosen().shown + "\" in your voice.");
    } else {
        // On failure pending_ is left as it is, so Keep can be pressed again without a new
        // recording.
        say(outcome.sentence);
    }
    refresh();
}

void RecordingScreen::removeTake() {
    // An unsaved take goes as well, even if removing the stored one then fails.
    pending_.reset();
    const TakeOutcome outcome = voiceTakes().remove(chosen());
    say(outcome.done ? "Removed. The game's voice says \"" + chosen().shown + "\" again." : outcome.sentence);
    refresh();
}

void RecordingScreen::switchVoices() {
    VoiceTakes& takes = voiceTakes();
    const TakeOutcome outcome = takes.setOurVoices(!takes.ourVoices());
    if (!outcome.done) {
        say(outcome.sentence);
    } else {
        // Asks for the setting again after the change, so the sentence names the voices now in
        // force.
        say(takes.ourVoices() ? "The game plays our voices." : "The game plays the game's voices.");
    }
    refresh();
}

void RecordingScreen::removeAll() {
    if (!confirmingRemoveAll_) {
        confirmingRemoveAll_ = true;
        say("Tap \"Yes, all\" to remove every recording, or anything else to keep them.");
        refresh();
        return;
    }
    // Cleared whatever the outcome, so a further removal again takes two presses.
    confirmingRemoveAll_ = false;
    pending_.reset();
    const TakeOutcome outcome = voiceTakes().removeAll();
    say(outcome.done ? "Every recording was removed." : outcome.sentence);
    refresh();
}

void RecordingScreen::leave() {
    // The Back button and the Back key both lead here; the flag lets only the first replace the
    // scene.
    if (leaving_) {
        return;
    }
    leaving_ = true;
    // Cleared before the capture is stopped, so that an update() still to come does not report a
    // lost microphone. A running or unsaved take is not kept.
    listening_ = false;
    if (recording()) {
        (void)engine::capture().stop();
        engine::audio().resumeMusic();
    }
    engine::Director::instance().replaceScene(routes::createLevelScene());
}
