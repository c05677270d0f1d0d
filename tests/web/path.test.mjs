// Touches (and the mouse) play the game in the page as on a tablet: the title hands over to the map, a level opens the chooser
// (which the back key and the browser's back button close), the match game is played to the end by dragging
// each card onto its twin, the card review runs, and Home returns to the map.
import test from 'node:test';
import assert from 'node:assert/strict';
import {probeBrowser, servePage, openGame, waitForPhase, waitForGameTime, waitForLayer, consoleErrors, audioLog,
        tap, drag, nextTurn} from './harness.mjs';

const skip = await probeBrowser();

/// Whether a node of class `name` is in the running scene.
function hasLayer(page, name) {
  return page.evaluate((n) => JSON.stringify(window.pomvilla.dump()).includes(`"class":"${n}"`), name);
}

test('title, map, chooser, a finished match game, the review, and home', {skip: skip ?? false, timeout: 300000},
     async () => {
  const server = await servePage();
  const game = await openGame(server.url);
  const {page} = game;
  try {
    await waitForPhase(page, 'running');
    await waitForGameTime(page, 12.5);
    assert.equal(await page.evaluate(() => window.pomvilla.screen()), 'LevelScreen');

    // Level 2 opens the chooser (a mouse click is a touch too); Escape closes it once its input opens.
    await page.mouse.click(822, 768 - 384);
    await waitForLayer(page, 'SubLevelScreen');
    let t = await page.evaluate(() => window.pomvilla.time());
    await waitForGameTime(page, t + 1.0);
    await page.keyboard.press('Escape');
    await page.waitForFunction(() => !JSON.stringify(window.pomvilla.dump()).includes('"SubLevelScreen"'), null,
                               {timeout: 10000});

    // Again, and the browser's back button closes it.
    t = await page.evaluate(() => window.pomvilla.time());
    await waitForGameTime(page, t + 1.0);
    await tap(game, {x: 822, y: 384});
    await waitForLayer(page, 'SubLevelScreen');
    t = await page.evaluate(() => window.pomvilla.time());
    await waitForGameTime(page, t + 1.0);
    await page.evaluate(() => history.back());
    await page.waitForFunction(() => !JSON.stringify(window.pomvilla.dump()).includes('"SubLevelScreen"'), null,
                               {timeout: 10000});
    assert.equal(await page.evaluate(() => window.pomvilla.screen()), 'LevelScreen', 'the page itself stays');

    // A third time, and the match game's picture starts it.
    t = await page.evaluate(() => window.pomvilla.time());
    await waitForGameTime(page, t + 1.0);
    await tap(game, {x: 822, y: 384});
    await waitForLayer(page, 'SubLevelScreen');
    t = await page.evaluate(() => window.pomvilla.time());
    await waitForGameTime(page, t + 1.0);
    await tap(game, {x: 212, y: 439});
    await page.waitForFunction(() => window.pomvilla.screen() === 'MatchCard', null, {timeout: 20000});

    const named = [];
    const voices = [];
    for (let turn = 0; turn < 12; ++turn) {
      const {held, twin} = await nextTurn(page);
      const before = (await audioLog(page)).length;
      await drag(game, [held, {x: (held.x + twin.x) / 2, y: (held.y + twin.y) / 2}, twin]);
      // The card's name is said: the level's voice for that picture.
      const said = await page.waitForFunction(({from, tag}) => {
        const hit = window.pomvilla.audioLog.slice(from).find(
          (e) => e.call === 'play' && new RegExp(`^Lang_1_Level_\\d+_${tag}\\.mp3$`).test(e.file));
        return hit ? hit.file : null;
      }, {from: before, tag: held.tag}, {timeout: 10000});
      voices.push(await said.jsonValue());
      named.push(held.tag);
    }
    assert.deepEqual([...named].sort((a, b) => a - b), [1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12]);
    const level = voices[0].split('_')[3];
    assert.ok(voices.every((v) => v.split('_')[3] === level), `one level's names: ${voices}`);

    // The review: its sound plays, then Home answers and returns to the map.
    await page.waitForFunction(() => window.pomvilla.audioLog.some((e) => e.call === 'play' &&
                                                                      e.file === 'ViewDone.mp3'),
                               null, {timeout: 20000});
    t = await page.evaluate(() => window.pomvilla.time());
    await waitForGameTime(page, t + 1.1);
    await tap(game, {x: 55, y: 708});
    await page.waitForFunction(() => window.pomvilla.screen() === 'LevelScreen', null, {timeout: 20000});
    assert.ok(await hasLayer(page, 'LevelScreen'));
    const log = await audioLog(page);
    assert.ok(log.some((e) => e.call === 'sounding' && e.file === voices[11]),
              'the last card name was decoded and heard');
    // Names in front: as the first name sounds, the music and the other effects give way, and come back after.
    const heardAt = log.findIndex((e) => e.call === 'sounding' && e.file === voices[0]);
    const duckAt = log.findIndex((e, i) => i > heardAt && e.channel === 'mix' && e.call === 'duck');
    assert.ok(heardAt >= 0 && duckAt > heardAt, 'the rest of the mix gives way while a name sounds');
    assert.ok(log.slice(duckAt).some((e) => e.channel === 'mix' && e.call === 'unduck'), 'and comes back after');
    // The game's instructions give way further than the effects and the music; the names are never lowered.
    const kindOf = (file) => log.find((e) => e.call === 'sounding' && e.file === file)?.kind;
    assert.equal(kindOf('Lang_1_Level_1_Intro.mp3'), 'speech');
    assert.equal(kindOf(voices[0]), 'name');
    assert.equal(kindOf('TapItem.mp3'), 'effect');
    const duck = log[duckAt];
    assert.ok(duck.speech < duck.music && duck.music < duck.effects && duck.effects < 1,
              `instructions under music under effects: ${JSON.stringify(duck)}`);
    assert.deepEqual(consoleErrors(game.console), []);
  } finally {
    await game.close();
    await server.close();
  }
});
