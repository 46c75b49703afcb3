// A standard OAuth 2.0 device-flow client (openid-client, pinned in package.json) against the
// local provider of a running velorin-server, found through its RFC 8414 metadata: approve,
// deny and revoke, as a third-party client would do them.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const { Issuer, errors } = require('openid-client');

const base = process.env.VELORIN_SERVER_URL;

// What a person does on the verification page: load it, then send the form.
async function decide(verificationUri, userCode, action) {
  const page = await (await fetch(verificationUri)).text();
  const nonce = /name="nonce" value="([0-9a-f]+)"/.exec(page)[1];
  const form = new URLSearchParams({ nonce, user_code: userCode, name: 'Ada', action });
  const res = await fetch(verificationUri, { method: 'POST', body: form });
  assert.strictEqual(res.status, 200, await res.text());
}

async function client() {
  const issuer = await Issuer.discover(`${base}/.well-known/oauth-authorization-server`);
  assert.strictEqual(issuer.metadata.issuer, base);
  return new issuer.Client({ client_id: 'velorin-desktop', token_endpoint_auth_method: 'none' });
}

test('approve, then revoke', async () => {
  const c = await client();
  const handle = await c.deviceAuthorization({ scope: 'public_profile email user_friends' });
  assert.match(handle.user_code, /^[A-Z]{4}-[A-Z]{4}$/);
  await decide(handle.verification_uri, handle.user_code, 'approve');
  const tokens = await handle.poll();
  assert.strictEqual(tokens.token_type.toLowerCase(), 'bearer');
  const me = await fetch(`${base}/social/me`, { headers: { Authorization: `Bearer ${tokens.access_token}` } });
  assert.strictEqual((await me.json()).name, 'Ada');
  await c.revoke(tokens.access_token);
  const after = await fetch(`${base}/social/me`, { headers: { Authorization: `Bearer ${tokens.access_token}` } });
  assert.strictEqual(after.status, 401);
});

test('deny', async () => {
  const c = await client();
  const handle = await c.deviceAuthorization({ scope: 'public_profile' });
  await decide(handle.verification_uri, handle.user_code, 'deny');
  await assert.rejects(handle.poll(), (error) => error instanceof errors.OPError && error.error === 'access_denied');
});
