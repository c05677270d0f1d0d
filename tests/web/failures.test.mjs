// When the asset list, the program's script or the program itself cannot be had (an answer of 404 or 500,
// damaged bytes, a download that stops), the page says so in one sentence in a visible alert, and its Try again
// button starts the game once the file is back. Downloads here give up after 1 s with no bytes (15 s normally).
import test from 'node:test';
import assert from 'node:assert/strict';
import {readFileSync} from 'node:fs';
import path from 'node:path';
import {probeBrowser, servePage, openGame, waitForPhase, waitForGameTime, pageDir} from './harness.mjs';

const skip = await probeBrowser();
const list = skip ? null : JSON.parse(readFileSync(path.join(pageDir, 'files.json'), 'utf8'));

const FILES = skip ? [] : [
  {role: 'the asset list', file: 'files.json', subject: 'its list of pictures and sounds'},
  {role: 'the script', file: list.program.script.name, subject: 'its start-up script'},
  {role: 'the program', file: list.program.wasm.name, subject: 'its program'},
];
const FAULTS = [
  {fault: 'missing', words: 'is not on the server'},
  {fault: 'error', words: 'was refused by the server'},
  {fault: 'damaged', words: 'arrived damaged'},
  {fault: 'stall', words: 'stopped arriving'},
];

for (const {role, file, subject} of FILES) {
  for (const {fault, words} of FAULTS) {
    test(`${role} ${fault}: one sentence in an alert, and Try again works once it is back`,
         {skip: skip ?? false, timeout: 60000}, async () => {
      const server = await servePage({faults: new Map([[file, fault]])});
      const game = await openGame(server.url, {query: '?test&seed=7&nosw&timelimit=1000'});
      const {page} = game;
      try {
        await waitForPhase(page, 'failed', 30000);
        const alert = page.getByRole('alert');
        assert.ok(await alert.isVisible(), 'the alert is visible');
        const sentence = (await alert.locator('.reason').textContent()).trim();
        assert.equal(sentence, `The game could not be loaded: ${subject} ${words}.`);
        assert.equal(sentence.split(/[.!?](\s|$)/).filter((s) => s && s.trim()).length, 1, 'one sentence');
        assert.equal(await page.evaluate(() => window.Module._pomvilla_web_frames ? 1 : 0), 0,
                     'no program ran');
        const lines = game.console.filter((l) => l.type === 'error' && l.text.startsWith('pomvilla:'));
        assert.equal(lines.length, 1, `one console line: ${lines.map((l) => l.text)}`);
        assert.ok(lines[0].text.includes(file), lines[0].text);

        server.faults.delete(file);
        await alert.getByRole('button', {name: 'Try again'}).click();
        await waitForPhase(page, 'running', 30000);
        await waitForGameTime(page, 0.5);
        assert.ok(!(await alert.isVisible()), 'the alert has gone');
        assert.equal(await page.evaluate(() => window.pomvilla.screen()), 'MainScreen');
      } finally {
        await game.close();
        await server.close();
      }
    });
  }
}
