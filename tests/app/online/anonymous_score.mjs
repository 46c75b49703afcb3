// Puts a player who never logged in to the social network on the total board, the way an
// older client could: a device sign-in as "Anonymous" and one score event.
// usage: node anonymous_score.mjs BASE_URL SCORE
import { randomBytes, randomUUID } from 'node:crypto';

const [base, score] = process.argv.slice(2);
const post = async (path, body, token) => {
  const headers = { 'Content-Type': 'application/json' };
  if (token) headers.Authorization = `Bearer ${token}`;
  const res = await fetch(base + path, { method: 'POST', headers, body: JSON.stringify(body) });
  if (!res.ok) throw new Error(`${path}: ${res.status} ${await res.text()}`);
  return res.json();
};
const device = await post('/v1/auth/device', {
  deviceId: randomUUID(),
  deviceSecret: randomBytes(32).toString('base64url'),
  displayName: 'Anonymous',
});
await post('/v1/events', {
  eventKey: 'SubmitScoreForCategory',
  eventId: randomBytes(16).toString('hex'),
  attributes: { score: Number(score), totalScore: Number(score), category: 'Thorax' },
}, device.authToken);
